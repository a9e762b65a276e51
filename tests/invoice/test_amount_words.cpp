// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/amount_words.h"

#include <QTest>

// Each `_data` slot fills a table of rows, and QTest runs the slot of the same name once per row;
// in every row a failure names that row.
class TestAmountWords : public QObject {
    Q_OBJECT
private slots:
    // Zero, an all-zero string and an empty string all give "Sıfır". Words are joined without
    // spaces. "Bir" is dropped before "yüz" and "bin" ("Yüz", "Binyüz", "Birmilyonbin") but kept
    // before "milyon" and "trilyon". Fifteen nines is the longest input accepted.
    void numberInWords_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << "0" << "Sıfır";
        QTest::newRow("000") << "000" << "Sıfır";
        QTest::newRow("empty") << "" << "Sıfır";
        QTest::newRow("1") << "1" << "Bir";
        QTest::newRow("5") << "5" << "Beş";
        QTest::newRow("10") << "10" << "On";
        QTest::newRow("19") << "19" << "Ondokuz";
        QTest::newRow("56") << "56" << "Ellialtı";
        QTest::newRow("100") << "100" << "Yüz";
        QTest::newRow("111") << "111" << "Yüzonbir";
        QTest::newRow("200") << "200" << "İkiyüz";
        QTest::newRow("1000") << "1000" << "Bin";
        QTest::newRow("1100") << "1100" << "Binyüz";
        QTest::newRow("2000") << "2000" << "İkibin";
        QTest::newRow("1234") << "1234" << "Binikiyüzotuzdört";
        QTest::newRow("1000000") << "1000000" << "Birmilyon";
        QTest::newRow("1001000") << "1001000" << "Birmilyonbin";
        QTest::newRow("1234567") << "1234567" << "Birmilyonikiyüzotuzdörtbinbeşyüzaltmışyedi";
        QTest::newRow("2001001") << "2001001" << "İkimilyonbinbir";
        QTest::newRow("1e12") << "1000000000000" << "Birtrilyon";
        QTest::newRow("15 nines") << "999999999999999"
                                  << "Dokuzyüzdoksandokuztrilyondokuzyüzdoksandokuzmilyardokuzyüzdoksandokuzmilyon"
                                     "dokuzyüzdoksandokuzbindokuzyüzdoksandokuz";
    }
    void numberInWords()
    {
        QFETCH(QString, digits);
        QFETCH(QString, words);
        QString result, error;
        // The error text is shown only when the conversion reports failure, so a passing row never
        // reads it.
        QVERIFY2(AmountWords::numberInWords(digits, &result, &error), qPrintable(error));
        QCOMPARE(result, words);
    }

    // "16 digits" is one digit over the fifteen that the last accepting row uses. The others bring
    // in a sign, a decimal comma and letters, none of which the digit converter takes.
    void numberInWordsRefuses_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::newRow("16 digits") << "1000000000000000";
        QTest::newRow("sign") << "-5";
        QTest::newRow("comma") << "1,5";
        QTest::newRow("letters") << "abc";
    }
    void numberInWordsRefuses()
    {
        QFETCH(QString, digits);
        // `result` is filled beforehand so the row can show that a refusal leaves the output as it
        // was; a refusal must still give a message.
        QString result = QStringLiteral("unchanged"), error;
        QVERIFY(!AmountWords::numberInWords(digits, &result, &error));
        QCOMPARE(result, QStringLiteral("unchanged"));
        QVERIFY(!error.isEmpty());
    }

    // Comma is the decimal mark and dots group thousands. Each unit word is followed by a space.
    // The kuruş part is left out when it is zero, and a negative amount starts with "Eksi".
    // "1,999" rounds up into a whole "İki TL.". Input that is not a number still succeeds, with a
    // fixed message as the result.
    void amountInWords_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("words");
        QTest::newRow("1234,56") << "1234,56" << "Binikiyüzotuzdört TL. Ellialtı Kuruş ";
        QTest::newRow("grouped") << "1.234,56" << "Binikiyüzotuzdört TL. Ellialtı Kuruş ";
        QTest::newRow("10,00") << "10,00" << "On TL. ";
        QTest::newRow("0") << "0" << "Sıfır TL. ";
        QTest::newRow("0,05") << "0,05" << "Sıfır TL. Beş Kuruş ";
        QTest::newRow("-0,50") << "-0,50" << "Eksi Sıfır TL. Elli Kuruş ";
        QTest::newRow("2000") << "2000" << "İkibin TL. ";
        QTest::newRow("rounds cents") << "1,999" << "İki TL. ";
        QTest::newRow("abc") << "abc" << "GİRİLEN DEĞER SAYI DEĞİL!";
        QTest::newRow("empty") << "" << "GİRİLEN DEĞER SAYI DEĞİL!";
        QTest::newRow("millions") << "1.001.000,10" << "Birmilyonbin TL. On Kuruş ";
    }
    void amountInWords()
    {
        QFETCH(QString, value);
        QFETCH(QString, words);
        QString result, error;
        QVERIFY2(AmountWords::amountInWords(value, QStringLiteral("TL."), QStringLiteral("Kuruş"), &result, &error),
                 qPrintable(error));
        QCOMPARE(result, words);
    }

    // Unlike unreadable text, an amount of 16 whole digits makes the call fail, and its error
    // mentions the 15-digit limit.
    void amountBeyondFifteenDigitsIsAnError()
    {
        QString result, error;
        QVERIFY(!AmountWords::amountInWords(QStringLiteral("1000000000000000"), QStringLiteral("TL."),
                                            QStringLiteral("Kuruş"), &result, &error));
        QVERIFY(error.contains(QStringLiteral("15")));
    }
};

QTEST_GUILESS_MAIN(TestAmountWords)
#include "test_amount_words.moc"
