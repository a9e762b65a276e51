// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_entry.h"
#include "cashbook/cash_book_reply.h"

#include <QLocale>
#include <QTest>

Q_DECLARE_METATYPE(CashBookEntry)
Q_DECLARE_METATYPE(AmountCheck)

class TestCashBookEntry : public QObject {
    Q_OBJECT
private slots:
    // Each function may leave a different default locale behind, and the message test ends on
    // German, so the C locale is restored after every function to keep later functions from
    // running under it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Every row pins the exact bytes: fields joined by "<123>" in the order 100, time as hh:mm:ss,
    // the second argument as given, day-first date with dots, the four amounts and then the note.
    void message_data()
    {
        QTest::addColumn<CashBookEntry>("entry");
        QTest::addColumn<QString>("eta");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QByteArray>("expected");

        const QDateTime at(QDate(2026, 12, 11), QTime(10, 30, 5));
        // Amounts are not reformatted: "1.250" and "0" go out exactly as they were typed.
        QTest::newRow("amounts as typed")
            << CashBookEntry{"150,75", "0,00", "0", "1.250", "Kira"} << "100.01.001" << at
            << QByteArray("100<123>10:30:05<123>100.01.001<123>11.12.2026<123>150,75<123>0,00<123>0<123>1.250<123>Kira");
        // The note is converted from Unicode to the single-byte code page named in the row, so the
        // expected bytes differ from the UTF-8 source text.
        QTest::newRow("turkish letters in windows-1254")
            << CashBookEntry{"1", "0", "0", "0", QString::fromUtf8("Şoför İğneci ıçüö")} << "" << at
            << QByteArray("100<123>10:30:05<123><123>11.12.2026<123>1<123>0<123>0<123>0<123>"
                          "\xDE" "of\xF6r \xDD\xF0neci \xFD\xE7\xFC\xF6");
        // An empty note still leaves the separator before it, so the message keeps its full count
        // of fields.
        QTest::newRow("empty note keeps its field")
            << CashBookEntry{"5", "0", "0", "0", ""} << "C1" << at
            << QByteArray("100<123>10:30:05<123>C1<123>11.12.2026<123>5<123>0<123>0<123>0<123>");
        // A separator typed inside the note is not escaped, so the message ends with what reads as
        // one more field.
        QTest::newRow("note holding the separator goes as typed")
            << CashBookEntry{"5", "0", "0", "0", "a<123>b"} << "C1" << at
            << QByteArray("100<123>10:30:05<123>C1<123>11.12.2026<123>5<123>0<123>0<123>0<123>a<123>b");
        // Hours, minutes, seconds, days and months below ten are padded to two digits.
        QTest::newRow("leading zeros in time and date")
            << CashBookEntry{"5", "0", "0", "0", "x"} << "C1" << QDateTime(QDate(2027, 1, 2), QTime(9, 5, 7))
            << QByteArray("100<123>09:05:07<123>C1<123>02.01.2027<123>5<123>0<123>0<123>0<123>x");
        // A character with no place in the code page comes out as '?' instead of being dropped.
        QTest::newRow("euro sign, and a sign the code page lacks")
            << CashBookEntry{"5", "0", "0", "0", QString::fromUtf8("10€ ✓")} << "C1" << at
            << QByteArray("100<123>10:30:05<123>C1<123>11.12.2026<123>5<123>0<123>0<123>0<123>10\x80 ?");
    }

    void message()
    {
        QFETCH(CashBookEntry, entry);
        QFETCH(QString, eta);
        QFETCH(QDateTime, at);
        QFETCH(QByteArray, expected);
        // The same expected bytes are required under the C locale and then under two locales with
        // other date and number formats.
        QCOMPARE(entryMessage(entry, eta, at), expected);
        // The machine's own formats never leak into the message.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(entryMessage(entry, eta, at), expected);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(entryMessage(entry, eta, at), expected);
    }

    // Each of the four amounts must parse with a comma for decimals and dots for thousands; the
    // note is never checked, and a field that does not parse outranks one that is out of range.
    void amounts_data()
    {
        QTest::addColumn<CashBookEntry>("entry");
        QTest::addColumn<AmountCheck>("expected");
        // Four amounts of 0,50 add up to 2 but still count as nothing entered, so the check looks
        // at each amount on its own, not at their total.
        QTest::newRow("all 0,50") << CashBookEntry{"0,50", "0,50", "0,50", "0,50", "x"} << AmountCheck::NothingEntered;
        QTest::newRow("start values") << CashBookEntry{"0,00", "0,00", "0,00", "0,00", ""} << AmountCheck::NothingEntered;
        QTest::newRow("just below 1") << CashBookEntry{"0,99", "0", "0", "0", ""} << AmountCheck::NothingEntered;
        // One amount of at least 1 is enough; the others may stay at zero.
        QTest::newRow("cash of 1") << CashBookEntry{"1", "0", "0", "0", ""} << AmountCheck::Ready;
        QTest::newRow("only other payment") << CashBookEntry{"0", "0", "0", "1,00", ""} << AmountCheck::Ready;
        QTest::newRow("only refund") << CashBookEntry{"0", "0", "250,5", "0", ""} << AmountCheck::Ready;
        QTest::newRow("two commas") << CashBookEntry{"1,,5", "0", "0", "0", ""} << AmountCheck::NotANumber;
        QTest::newRow("two commas beside an amount") << CashBookEntry{"100", "0,5,0", "0", "0", ""}
                                                     << AmountCheck::NotANumber;
        // An empty amount does not parse, unlike the window, which turns an emptied field into
        // "0".
        QTest::newRow("empty field") << CashBookEntry{"5", "", "0", "0", ""} << AmountCheck::NotANumber;
        QTest::newRow("the note is no amount") << CashBookEntry{"5", "0", "0", "0", "1,,1"} << AmountCheck::Ready;
        // The limit is inclusive: exactly 999.999.999,99 is accepted.
        QTest::newRow("the largest amount") << CashBookEntry{"999.999.999,99", "0", "0", "0", ""} << AmountCheck::Ready;
        QTest::newRow("a negative amount") << CashBookEntry{"-5000", "0", "0", "0", ""} << AmountCheck::OutOfRange;
        QTest::newRow("negative beside a good one") << CashBookEntry{"100", "0", "-0,01", "0", ""}
                                                    << AmountCheck::OutOfRange;
        QTest::newRow("a billion") << CashBookEntry{"0", "1.000.000.000", "0", "0", ""} << AmountCheck::OutOfRange;
        // A number too long to fit an integer is reported as out of range, not as unparsable.
        QTest::newRow("26 digits") << CashBookEntry{"0", "0", "0", "12345678901234567890123456", ""}
                                   << AmountCheck::OutOfRange;
        // A value above the limit by less than one kuruş is still refused.
        QTest::newRow("a tenth of a kuruş over") << CashBookEntry{"999999999,991", "0", "0", "0", ""}
                                                 << AmountCheck::OutOfRange;
        // The first field alone would be out of range, but the second does not parse, so the
        // result is NotANumber.
        QTest::newRow("not a number wins") << CashBookEntry{"-5", "1,,5", "0", "0", ""} << AmountCheck::NotANumber;
    }

    void amounts()
    {
        QFETCH(CashBookEntry, entry);
        QFETCH(AmountCheck, expected);
        QCOMPARE(checkAmounts(entry), expected);
        // When everything parses, the range message is empty exactly when no amount is out of
        // range, so NothingEntered and Ready rows both give an empty message.
        if (expected != AmountCheck::NotANumber)
            QCOMPARE(amountRangeMessage(entry).isEmpty(), expected != AmountCheck::OutOfRange);
    }

    void rangeMessageNamesTheAmount()
    {
        // The message names the offending field by its caption, states the allowed range and
        // repeats the amount as typed.
        QCOMPARE(amountRangeMessage(CashBookEntry{"1", "0", "-5000", "0", ""}),
                 QStringLiteral("İADE NAKİT ÖDEME tutarı 0 ile 999.999.999,99 arasında olmalıdır: -5000"));
    }

    // Pieces are fed one at a time. The reply counts as confirmed only while everything received
    // so far is exactly the confirmation word, with no line end, prefix or change of case.
    void reply_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("confirmedAt"); // index of the piece that confirms, -1 for none
        QTest::newRow("one piece") << QList<QByteArray>{"kayityapildi"} << 0;
        QTest::newRow("two pieces") << QList<QByteArray>{"kayit", "yapildi"} << 1;
        QTest::newRow("letter by letter")
            << QList<QByteArray>{"k", "a", "y", "i", "t", "y", "a", "p", "i", "l", "d", "i"} << 11;
        QTest::newRow("line end after") << QList<QByteArray>{"kayityapildi\r\n"} << -1;
        QTest::newRow("something before") << QList<QByteArray>{"ok", "kayityapildi"} << -1;
        QTest::newRow("upper case") << QList<QByteArray>{"KAYITYAPILDI"} << -1;
        QTest::newRow("refusal") << QList<QByteArray>{"kayityapilmadi"} << -1;
        // A flood is wrong whatever follows it, and is kept no further.
        QTest::newRow("flood, then the word") << QList<QByteArray>{QByteArray(5000, 'x'), "kayityapildi"} << -1;
        // The word confirms after the first piece; the flood that follows takes the total past
        // kMaxBytes, and the confirmation is dropped again.
        QTest::newRow("the word, then a flood") << QList<QByteArray>{"kayityapildi", QByteArray(5000, 'x')} << 0;
    }

    void reply()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, confirmedAt);
        CashBookReply reply;
        for (int i = 0; i < pieces.size(); ++i) {
            reply.add(pieces.at(i));
            // The check runs after every piece, so a confirmation that appears too early or stays
            // set too long fails the row.
            QCOMPARE(reply.confirmed(), i == confirmedAt);
        }
        // tooLong must be set exactly when the total size of all pieces exceeds kMaxBytes,
        // whatever order they arrived in.
        qsizetype received = 0;
        for (const QByteArray& piece : std::as_const(pieces))
            received += piece.size();
        QCOMPARE(reply.tooLong(), received > CashBookReply::kMaxBytes);
        // clear resets both flags, so one reply object can serve the next entry.
        reply.clear();
        QVERIFY(!reply.confirmed());
        QVERIFY(!reply.tooLong());
    }
};

// Nothing here uses widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestCashBookEntry)
#include "test_cash_book_entry.moc"
