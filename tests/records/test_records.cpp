// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"
#include "folder_setup.h"
#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "records/numbering.h"
#include "shell/durable_file.h"
#include "shell/inifile.h"
#include "shell/textcodec.h"
#include "support/file_contents.h"
#include "support/sale_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Builds one sale with a full customer and two lines, then checks every line of its block
    // character by character, both for a sale and for a return.
    void saleBlockLines()
    {
        MovementFile::SaleRecord sale;
        sale.fisno = QStringLiteral("0042");
        sale.when = QDateTime(QDate(2020, 3, 7), QTime(14, 5, 9));
        sale.customer = SaleCustomer{QStringLiteral("120.01.001"), QStringLiteral("1"), QStringLiteral("Yıldız Gıda"),
                                     QStringLiteral("Ayşe"), QStringLiteral("0216"), QStringLiteral("987"),
                                     QStringLiteral("Kadıköy"), QStringLiteral("İstanbul"), QStringLiteral("Moda-12")};
        sale.ftno = QStringLiteral("EFA2026000000003");
        // The name is 95 letters long, past the 80 its field holds, and the second line's
        // department "104" is longer than its two-character field, so both lines show values being
        // cut to width.
        sale.lines = {lineWith({{ColStockCode, "SU0001"}, {ColBarcode, "869"}, {ColName, QString(95, u'Ş')},
                                {ColDepartment, "3"}, {ColVat, "20"}, {ColUnitPrice, "12,00"}, {ColQuantity, "2"},
                                {ColDiscountTotal, "0,00"}, {ColLineTotal, "24,00"}}),
                      lineWith({{ColStockCode, "NEG-1"}, {ColBarcode, "2000000000015"}, {ColName, "Poşet"},
                                {ColDepartment, "104"}, {ColVat, "1"}, {ColUnitPrice, "-1.234,50"}, {ColQuantity, "1"},
                                {ColDiscountTotal, "0,00"}, {ColLineTotal, "-1.234,50"}})};
        // -1.210,50 is 24,00 plus -1.234,50, written here by hand as the text the total line
        // carries.
        sale.grandTotal = QStringLiteral("-1.210,50");
        sale.cash = QStringLiteral("0,00");
        sale.card = QStringLiteral("125,50");

        // Decoding the bytes as Latin-1 keeps one character per byte, so widths are counted in
        // bytes. Each Turkish letter shows as the single Latin-1 character for its code-page byte.
        const QStringList lines = QString::fromLatin1(MovementFile::saleBlock(sale)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 8); // seven lines and the empty piece after the last CR LF
        // The header holds the receipt number, date and time, then nine fields each opened by
        // "<#>", with one more marker at the end. "Ayşe", among the customer's values, is not one
        // of them.
        QCOMPARE(lines.at(0), QStringLiteral("01-FIS-0042-07/03/2020-14:05:09<#>1<#>120.01.001<#>Y\xFDld\xFDz G\xFD"
                                             "da<#>987<#>Kad\xFDk\xF6y<#>\xDDstanbul<#>Moda-12<#>0216"
                                             "<#>EFA2026000000003<#>"));
        // 227 = 7 for "02-SAT-", 41 and 41 for the stock code and barcode fields (40 plus a dash),
        // 81 for the name, then 57 for the department, VAT and four 12-character amounts with
        // their dashes.
        QCOMPARE(lines.at(1).size(), 227);
        QCOMPARE(lines.at(1), QStringLiteral("02-SAT-") + QStringLiteral("SU0001").leftJustified(40) + u'-'
                                  + QStringLiteral("869") + QString(37, u' ') + u'-' + QString(80, QChar(0xDE)) + u'-'
                                  + QStringLiteral("3 -20-12,00       -2           -0,00        -24,00       "));
        // Offset 170 skips the three text fields. Department "104" comes out as "10" and VAT "1"
        // as "1 ", while the negative amount fits its 12 characters together with its minus sign.
        QCOMPARE(lines.at(2).mid(7 + 41 + 41 + 81), QStringLiteral("10-1 --1.234,50   -1           -0,00        -"
                                                                   "-1.234,50   "));
        // Each total line is its tag followed by the amount, padded to 12 characters.
        QCOMPARE(lines.at(3), QStringLiteral("03-TOP--1.210,50   "));
        QCOMPARE(lines.at(4), QStringLiteral("04-NAK-0,00        "));
        QCOMPARE(lines.at(5), QStringLiteral("05-KRD-125,50      "));
        QCOMPARE(lines.at(6), QStringLiteral("06-SON"));
        QCOMPARE(lines.at(7), QString());

        // With an empty customer the header keeps all its markers, so the invoice number still
        // stands in the same field position.
        sale.customer = SaleCustomer{};
        const QByteArray empty = MovementFile::saleBlock(sale);
        QVERIFY(empty.startsWith("01-FIS-0042-07/03/2020-14:05:09<#><#><#><#><#><#><#><#><#>EFA2026000000003<#>\r\n"));
        // The return block, opened by "01-SIA-", carries 24 empty fields and neither the customer
        // nor the invoice number, although ftno is set. Its line records follow.
        const QByteArray ret = MovementFile::returnBlock(sale);
        QVERIFY(ret.startsWith(QByteArray("01-SIA-0042-07/03/2020-14:05:09" + QByteArray("<#>").repeated(24) + "\r\n02-SAT-")));
        QVERIFY(ret.endsWith("06-SON\r\n"));
        // The file name is "HR", the date as ddMMyy, a dot and the register code. An empty code
        // leaves the name ending in the dot.
        QCOMPARE(MovementFile::fileName(QDate(2020, 3, 7), QStringLiteral("01")), QStringLiteral("HR070320.01"));
        QCOMPARE(MovementFile::fileName(QDate(2020, 3, 7), QString()), QStringLiteral("HR070320."));
    }

    // Customer and line texts never break a block: a line break becomes a
    // space and the marker "<#>" never stands inside a field, so a reader
    // splitting the header at "<#>" finds the nine fields where they belong.
    void fieldTextsKeepTheBlockLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("LF") << "Moda Cad.\nNo: 12" << "Moda Cad. No: 12";
        QTest::newRow("CR LF") << "Moda Cad.\r\nNo: 12" << "Moda Cad. No: 12";
        QTest::newRow("CR") << "A\rB" << "A B";
        QTest::newRow("marker") << "Test<#>Ltd" << "Test< >Ltd";
        // Replacing the middle of the marker, rather than deleting it, keeps the outer characters
        // from closing into a new "<#>". Deleting it would leave exactly "<#>" here.
        QTest::newRow("marker made by taking one apart") << "<<#>#>" << "<< >#>";
        // U+2029 also counts as a line break and becomes a space, just like CR and LF.
        QTest::newRow("paragraph separator") << QStringLiteral("A\u2029B") << "A B";
        QTest::newRow("plain") << "Yıldız Gıda" << "Yıldız Gıda";
    }
    void fieldTextsKeepTheBlockLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        // fieldText is first checked on its own; the rest of the slot runs the same text through a
        // written file.
        QCOMPARE(MovementFile::fieldText(text), written);

        // A customer whose every field holds a line break and the marker, and a line the same.
        const QString bad = QStringLiteral("x\r\ny<#>z");
        MovementFile::SaleRecord sale;
        sale.fisno = QStringLiteral("0007");
        sale.when = QDateTime(QDate(2026, 12, 11), QTime(9, 5, 0));
        sale.customer = SaleCustomer{bad, bad, bad, bad, bad, bad, bad, bad, bad};
        sale.ftno = bad;
        // The row's text goes into the stock code and the name, two text fields of different
        // widths, so cutting after cleaning is checked too.
        sale.lines = {lineWith({{ColStockCode, text}, {ColBarcode, bad}, {ColName, text}, {ColDepartment, "1"},
                                {ColVat, "20"}, {ColUnitPrice, "10,00"}, {ColQuantity, "1"}, {ColDiscountTotal, "0,00"},
                                {ColLineTotal, "10,00"}})};
        sale.grandTotal = sale.cash = QStringLiteral("10,00");
        sale.card = QStringLiteral("0,00");
        QTemporaryDir dir;
        // The file is read back raw, so any CR or LF left inside a field would show up as an extra
        // line.
        QVERIFY(MovementFile::record(dir.path(), QStringLiteral("001"), sale, false));
        const QByteArray bytes = readAll(dir.filePath(MovementFile::fileName(sale.when.date(), QStringLiteral("001"))));
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 7); // six lines, each ended by CR LF, and nothing after the last
        // Exactly one CR per line, and only at its end, means no CR from the fields survived into
        // the middle of a line.
        for (qsizetype i = 0; i < 6; ++i)
            QVERIFY2(lines.at(i).endsWith('\r') && lines.at(i).count('\r') == 1, lines.at(i).constData());
        const QString headerText = QString::fromLatin1(lines.at(0).chopped(1));
        const QStringList fields = headerText.split(QStringLiteral("<#>"));
        QCOMPARE(fields.size(), 11); // the start, nine fields, the empty piece after the closing marker
        for (int f = 1; f <= 9; ++f)
            QCOMPARE(fields.at(f), QStringLiteral("x y< >z"));
        QCOMPARE(fields.at(10), QString());
        // Splitting at LF leaves each line's CR on it, hence one byte more than the 227 of the
        // fixed layout.
        QCOMPARE(lines.at(1).size(), 227 + 1);
        // The stock code field takes only 40 characters, so the cleaned text is compared after the
        // same cut. Trimming drops the padding.
        QCOMPARE(TextCodec::fromCp1254(lines.at(1).mid(7, 40)).trimmed(), written.left(40).trimmed());
        // The name field starts after "02-SAT-" and the two 41-character fields and holds 80
        // characters, enough for every row's cleaned text whole.
        QCOMPARE(TextCodec::fromCp1254(lines.at(1).mid(7 + 41 + 41, 80)).trimmed(), written);
    }

    // The fields are the accounting side's: an amount wider than its 12
    // characters is refused before anything is written, never cut.
    void amountsTooWideAreRefused_data()
    {
        QTest::addColumn<int>("column"); // a line's column, or -1, -2, -3 for the three totals
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("refused");
        // The field label the error message must contain.
        QTest::addColumn<QString>("named");
        // 13 characters with its separators, one past the 12 a field holds.
        const QString wide = QStringLiteral("12.345.678,91");
        QTest::newRow("unit price") << int(ColUnitPrice) << wide << true << "BİRİM FİYAT";
        // 14 characters: a quantity is held to the same width as the money amounts.
        QTest::newRow("quantity") << int(ColQuantity) << QStringLiteral("1234567890,123") << true << "MİKTAR";
        QTest::newRow("discount") << int(ColDiscountTotal) << wide << true << "İND TOP.";
        QTest::newRow("line total") << int(ColLineTotal) << wide << true << "TOPLAM TUTAR";
        QTest::newRow("grand total") << -1 << wide << true << "Genel toplam";
        QTest::newRow("cash") << -2 << wide << true << "Nakit";
        QTest::newRow("card") << -3 << wide << true << "Kredi kartı";
        // 13 characters when the minus sign is counted.
        QTest::newRow("negative, wide") << int(ColLineTotal) << QStringLiteral("-1.234.567,89") << true << "TOPLAM TUTAR";
        // Exactly 12 characters, the widest amount that is written.
        QTest::newRow("just fits") << -1 << QStringLiteral("1.234.567,89") << false << "";
        // 11 characters with the sign, one short of the limit.
        QTest::newRow("negative, just fits") << int(ColLineTotal) << QStringLiteral("-234.567,89") << false << "";
    }
    void amountsTooWideAreRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, amount);
        QFETCH(bool, refused);
        QFETCH(QString, named);
        MovementFile::SaleRecord sale;
        sale.fisno = QStringLiteral("0001");
        sale.when = QDateTime(QDate(2026, 12, 11), QTime(9, 5, 0));
        sale.lines = {lineWith({{ColStockCode, "SU0001"}, {ColUnitPrice, "1,00"}, {ColQuantity, "1"},
                                {ColDiscountTotal, "0,00"}, {ColLineTotal, "1,00"}})};
        sale.grandTotal = sale.cash = QStringLiteral("1,00");
        sale.card = QStringLiteral("0,00");
        // Non-negative columns index into the single line; -1, -2 and -3 pick the grand total,
        // cash or card through a pointer.
        if (column >= 0)
            sale.lines[0][column] = amount;
        else
            *(column == -1 ? &sale.grandTotal : column == -2 ? &sale.cash : &sale.card) = amount;

        QTemporaryDir dir;
        const QString path = dir.filePath(MovementFile::fileName(sale.when.date(), QStringLiteral("001")));
        QString error;
        // record returns true only when the sale was written. A refused sale leaves no file at
        // all, not even an empty one.
        QCOMPARE(MovementFile::record(dir.path(), QStringLiteral("001"), sale, false, &error), !refused);
        QCOMPARE(QFile::exists(path), !refused);
        if (!refused) {
            // An accepted amount appears in the file padded by field to 12 characters.
            QVERIFY(readAll(path).contains(MovementFile::field(amount, 12).toLatin1()));
            return;
        }
        // The error names both the offending field, by its label, and the amount itself.
        QVERIFY2(error.contains(named) && error.contains(amount), qPrintable(error));
        // The refusal holds with the fourth argument true as well, and still no file is left.
        QVERIFY(MovementFile::record(dir.path(), QStringLiteral("001"), sale, true, &error) == false);
        QVERIFY(!QFile::exists(path));
    }

    // DurableFile::append adds each chunk after what is already there, creating the file on the
    // first call.
    void appendWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("HR111226.001"));
        QVERIFY(DurableFile::append(path, "01-FIS-1\r\n06-SON\r\n"));
        QVERIFY(DurableFile::append(path, "01-FIS-2\r\n06-SON\r\n"));
        // Both blocks are there in write order, with nothing between them.
        QCOMPARE(readAll(path), QByteArray("01-FIS-1\r\n06-SON\r\n01-FIS-2\r\n06-SON\r\n"));
        // A missing folder is reported, and nothing is created.
        const QString missing = dir.filePath(QStringLiteral("haraket/HR111226.001"));
        QString error;
        QVERIFY(!DurableFile::append(missing, "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(missing));
        // A full disk is reported, not taken for success.
        if (QFile::exists(QStringLiteral("/dev/full")))
            QVERIFY(!DurableFile::append(QStringLiteral("/dev/full"), QByteArray(70000, 'x')));
    }

    // The shown number has at least four digits, zero-padded; the stored one has no padding.
    void receiptNumber_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("stored");
        QTest::newRow("41") << "0041" << "0042" << "42";
        QTest::newRow("empty") << "" << "0001" << "1";
        // An empty or non-numeric shown number restarts the count at 1.
        QTest::newRow("not a number") << "abc" << "0001" << "1";
        // Four digits are a minimum, not a cut: 9999 moves on to 10000.
        QTest::newRow("past four digits") << "9999" << "10000" << "10000";
    }
    void receiptNumber()
    {
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const SettingsStore store{ProgramFolder(dir.path())};
        QString shownNext;
        // advanceReceipt both sets the next shown number and stores it together with the given
        // date.
        QVERIFY(Numbering::advanceReceipt(store, shown, QDate(2026, 12, 11), &shownNext));
        QCOMPARE(shownNext, next);
        QCOMPARE(store.param(QStringLiteral("fisnolari")), stored);
        // The date is kept as dd.MM.yyyy beside the number.
        QCOMPARE(store.param(QStringLiteral("fisnolaritarih")), QStringLiteral("11.12.2026"));
    }

    void invoiceSeries_data()
    {
        // Kinds "1" and "2" pick the e-invoice and e-archive series; an empty kind or "3" picks
        // the plain one.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("key");
        // Plain: prefix "A" from fattur and the stored 123 plus one, padded to nine digits.
        QTest::newRow("plain") << "" << "A000000124" << "fatno";
        QTest::newRow("new customer is plain") << "3" << "A000000124" << "fatno";
        // EFA2026 from efattur, and 7 + 1 = 8, padded to nine digits.
        QTest::newRow("e-invoice") << "1" << "EFA2026000000008" << "efatno";
        QTest::newRow("e-archive") << "2" << "EAR2026000000001" << "earno";
    }
    void invoiceSeries()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const SettingsStore store{ProgramFolder(dir.path())};
        const QString path = store.folder().paramTkm();
        // Each series has a prefix key and a number key in the sablon section of param.tkm.
        for (const auto& [k, v] : {std::pair{"fattur", "A"}, {"fatno", "123"}, {"efattur", "EFA2026"}, {"efatno", "7"},
                                   {"eartur", "EAR2026"}, {"earno", "0"}})
            Ini::writeKey(QStringLiteral("sablon"), QString::fromLatin1(k), QString::fromLatin1(v), path);
        const QByteArray before = readAll(path);
        QStringList others;
        // The number keys of all three series are read first, so it can be checked later that only
        // the chosen one moved.
        for (const char* other : {"fatno", "efatno", "earno"})
            others.append(Ini::readKey(QStringLiteral("sablon"), QString::fromLatin1(other), path));

        Numbering::InvoiceCounters counters;
        QCOMPARE(counters.show(store, kind).number, shown);
        QCOMPARE(readAll(path), before); // showing stores nothing
        QVERIFY(counters.store(store, kind));
        // The stored value is the shown number's last nine digits as an integer: 124, 8 or 1.
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), key, path), QString::number(shown.right(9).toInt()));
        // The other series are untouched.
        const char* keys[] = {"fatno", "efatno", "earno"};
        for (int i = 0; i < 3; ++i) {
            if (QLatin1String(keys[i]) != key)
                QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QString::fromLatin1(keys[i]), path), others.at(i));
        }
    }

    void invoiceErrors()
    {
        QTemporaryDir dir;
        const SettingsStore store{ProgramFolder(dir.path())};
        const QString path = store.folder().paramTkm();
        Numbering::InvoiceCounters counters;
        // An empty kind uses the plain series. With nothing under fatno, show returns an error
        // instead of a number.
        QVERIFY(!counters.show(store, QString()).error.isEmpty()); // no number stored yet
        Ini::writeKey(QStringLiteral("sablon"), QStringLiteral("fatno"), QStringLiteral("2147483647"), path);
        // 2147483647 is the largest 32-bit int, so the next number cannot be formed and show
        // reports an error.
        QVERIFY(!counters.show(store, QString()).error.isEmpty()); // overflow
        // A series never shown stores 0.
        QVERIFY(counters.store(store, QStringLiteral("2")));
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("earno"), path), QStringLiteral("0"));
    }

    // A number once stored is used: a counter shown earlier (another sale,
    // another till) never takes the stored number back.
    void usedInvoiceNumbersAreNeverGivenAgain()
    {
        QTemporaryDir dir;
        const SettingsStore store{ProgramFolder(dir.path())};
        const QString path = store.folder().paramTkm();
        Ini::writeKey(QStringLiteral("sablon"), QStringLiteral("fattur"), QStringLiteral("A"), path);
        Ini::writeKey(QStringLiteral("sablon"), QStringLiteral("fatno"), QStringLiteral("5"), path);
        // Two counter objects stand for two sales shown at once over the same stored counter.
        Numbering::InvoiceCounters first, second;
        // The stored 5 gives 6 to show; nothing is stored until store is called.
        QCOMPARE(first.show(store, QString()).number, QStringLiteral("A000000006"));
        QVERIFY(!first.isUsed(store, QString()));
        QVERIFY(first.store(store, QString()));
        QVERIFY(first.isUsed(store, QString()));
        // Once 6 is stored, the second counter reads it and shows 7.
        QCOMPARE(second.show(store, QString()).number, QStringLiteral("A000000007"));
        QVERIFY(second.store(store, QString()));
        // Storing 6 after 7 is accepted but does not lower the stored value, as the next check
        // shows.
        QVERIFY(first.store(store, QString())); // the earlier sale saved later
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), path), QStringLiteral("7"));
        // With 6 taken again as this counter's number, it still counts as used, since the stored
        // counter has already passed it.
        first.keep(QString(), 6);
        QVERIFY(first.isUsed(store, QString()));
    }

    void dailyTotals()
    {
        QTemporaryDir dir;
        // The totals file is named after the date as ddMMyy, with the .ttr suffix.
        const QString path = DailyTotals::path(dir.path(), QDate(2020, 3, 7));
        QVERIFY(path.endsWith(QStringLiteral("/070320.ttr")));
        // A missing file reads as zero.
        QCOMPARE(DailyTotals::read(path, DailyTotals::Kind::Cash), 0.0);
        QVERIFY(DailyTotals::write(path, DailyTotals::Kind::Card, 10));
        // Values are written under [tutar], card as kredi, with CR LF line ends.
        QCOMPARE(readAll(path), QByteArray("[tutar]\r\nkredi=10\r\n"));
        // write returns what stood before the change, whether the file existed and its old text,
        // so the change can be put back.
        const auto previous = DailyTotals::write(path, DailyTotals::Kind::Card, 10 + 2.5);
        QVERIFY(previous && previous->fileExisted);
        QCOMPARE(previous->text, QStringLiteral("10"));
        // readText returns the stored text with a decimal comma: 12.5 is written as "12,5".
        QCOMPARE(DailyTotals::readText(path, DailyTotals::Kind::Card), QStringLiteral("12,5"));
        QCOMPARE(DailyTotals::read(path, DailyTotals::Kind::Card), 12.5);
        // restore writes the old text back, leaving the file byte for byte as it was after the
        // first write.
        QVERIFY(DailyTotals::restore(path, DailyTotals::Kind::Card, *previous));
        QCOMPARE(readAll(path), QByteArray("[tutar]\r\nkredi=10\r\n"));

        const QString missing = DailyTotals::path(dir.filePath(QStringLiteral("yok")), QDate(2020, 3, 7));
        // A file in a folder that does not exist cannot be written, and write reports that.
        QVERIFY(!DailyTotals::write(missing, DailyTotals::Kind::Cash, 5));
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "test_records.moc"
