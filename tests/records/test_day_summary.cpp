// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/daily_totals.h"
#include "records/day_summary.h"
#include "records/day_summary_output.h"
#include "printing/receipt_canvas.h"
#include "records/register_takings.h"
#include "shell/textcodec.h"
#include "records/movement_file.h"
#include "shell/numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every fixture file name, block timestamp and totals path is built from this one day. The
// empty-day test uses the day before it.
const QDate kDay(2026, 12, 11);

// Builds one sale line with each field given as text in the till's decimal-comma form. The
// department and line discount are fixed, and the barcode is "869" followed by the stock code, so
// every line has a distinct barcode.
SaleLine line(const char* stockCode, const char* name, const char* rate, const char* price, const char* quantity,
              const char* total)
{
    SaleLine l;
    l[ColStockCode] = QString::fromLatin1(stockCode);
    l[ColBarcode] = QStringLiteral("869") + QString::fromLatin1(stockCode);
    l[ColName] = QString::fromUtf8(name);
    l[ColDepartment] = QStringLiteral("1");
    l[ColVat] = QString::fromLatin1(rate);
    l[ColUnitPrice] = QString::fromLatin1(price);
    l[ColQuantity] = QString::fromLatin1(quantity);
    l[ColDiscountTotal] = QStringLiteral("0,00");
    l[ColLineTotal] = QString::fromLatin1(total);
    return l;
}

// Wraps sale lines into a record dated at 10:00 on the fixture day. The arguments gentop, nkit and
// krd become the record's grand total, cash and card; the customer is empty unless one is given.
MovementFile::SaleRecord sale(const char* fisno, QList<SaleLine> lines, const char* gentop, const char* nkit,
                        const char* krd, const SaleCustomer& customer = {})
{
    MovementFile::SaleRecord s;
    s.fisno = QString::fromLatin1(fisno);
    s.when = QDateTime(kDay, QTime(10, 0));
    s.customer = customer;
    s.ftno = QStringLiteral("A000000001");
    s.lines = std::move(lines);
    s.grandTotal = QString::fromLatin1(gentop);
    s.cash = QString::fromLatin1(nkit);
    s.card = QString::fromLatin1(krd);
    return s;
}

// Lines as a roll printer gets them, one string per printed line (pieces
// printed on the same line joined by " | ").
class RecordingCanvas : public ReceiptCanvas {
public:
    // One entry per printed row, indexed by row number. Rows nothing was printed on stay as empty
    // strings.
    QStringList lines;
    // Set by endDocument. printedSummary checks it, so a summary that never closes its document
    // fails.
    bool ended = false;
    void setFont(const QString&, int, bool) override {}
    // One millimetre per character, so column alignment in the printout depends only on string
    // lengths.
    double textWidthMm(const QString& text) const override { return text.size(); }
    double lineY() const override { return m_y; }
    void setLineY(double mm) override { m_y = mm; }
    void printLine(double, const QString& text) override
    {
        // Rows are 4 mm apart. A printer that resets lineY to an earlier row before printing a
        // second piece lands on the same row. For example, at y 8 the text goes to row 2, y
        // becomes 12, and setLineY(8) followed by another printLine appends " | text" to row 2.
        const int row = static_cast<int>(m_y / 4);
        while (lines.size() <= row)
            lines.append(QString());
        lines[row] = lines[row].isEmpty() ? text : lines[row] + QStringLiteral(" | ") + text;
        m_y += 4;
    }
    void endDocument() override { ended = true; }

private:
    double m_y = 0;
};

} // namespace

// The day at a glance over a fixture day written by the till's own block
// writer: three registers, an invoice, a return, broken blocks and a file
// that is no movement file at all. The figures are worked out by hand.
class TestDaySummary : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Directory holding the fixture day's files, inside the temporary directory; initTestCase
    // creates it.
    QString haraket() const { return m_dir.filePath(QStringLiteral("haraket")); }

    void write(const QString& registerName, const QByteArray& bytes)
    {
        // Opened in append mode, so successive writes for one register stack their blocks in call
        // order. This is what makes the truncated block the second record of register 001.
        QFile f(QDir(haraket()).filePath(MovementFile::fileName(kDay, registerName)));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void initTestCase()
    {
        // The directory must exist before any write opens a file in it.
        QVERIFY(QDir().mkpath(haraket()));
        using MovementFile::saleBlock;
        // Register 001: a cash receipt, a block cut off after its first line, a weighed line paid by card.
        write(QStringLiteral("001"), saleBlock(sale("0001", {line("EKM001", "Ekmek", "1", "10,00", "2", "20,00"),
                                                             line("SU0001", "Su 1,5 L", "20", "12,00", "1", "12,00")},
                                                    "32,00", "32,00", "0,00")));
        // A complete block whose end marker is cut off below.
        const QByteArray cut = saleBlock(sale("0002", {line("EKM001", "Ekmek", "1", "10,00", "5", "50,00")}, "50,00",
                                              "50,00", "0,00"));
        // Keeps everything before "03-TOP-", so the block holds its header and first line but no
        // totals. fixtureDay expects it reported as record 2 of register 001 and left out of every
        // figure, including its 5 loaves.
        write(QStringLiteral("001"), cut.left(cut.indexOf("03-TOP-")));
        // A weighed line with quantity 0,750 at 450,00, paid entirely by card (nkit 0,00, krd
        // 337,50).
        write(QStringLiteral("001"), saleBlock(sale("0003", {line("KYM001", "Dana Kıyma", "1", "450,00", "0,750",
                                                                  "337,50")},
                                                    "337,50", "0,00", "337,50")));
        // Register 002: an invoice to a customer, part cash, part card.
        SaleCustomer firm;
        // A customer with a code and a title turns this register's sale into the day's single
        // invoice.
        firm.ckod = QStringLiteral("120.01.005");
        firm.unvn = QStringLiteral("Yılmaz Gıda Ltd.");
        write(QStringLiteral("002"), saleBlock(sale("0001", {line("CAY001", "Çay Siyah 1 kg", "10", "219,00", "2",
                                                                  "438,00"),
                                                             line("EKM001", "Ekmek", "1", "10,00", "1", "10,00")},
                                                    "448,00", "100,00", "348,00", firm)));
        // Register 003: a return, a cash receipt, and a block whose quantity is not a number.
        write(QStringLiteral("003"), MovementFile::returnBlock(sale("0007", {line("SU0001", "Su 1,5 L", "20", "12,00",
                                                                                  "1", "12,00")},
                                                                    "12,00", "0,00", "0,00")));
        // Both nkit and krd are 0,00, yet fixtureDay counts its 36,00 as cash. The cash share
        // comes from the grand total less the card share.
        write(QStringLiteral("003"), saleBlock(sale("0008", {line("SU0001", "Su 1,5 L", "20", "12,00", "3", "36,00")},
                                                    "36,00", "0,00", "0,00")));
        // The quantity "bir" is not a number, so the whole block becomes record 3 of register 003
        // in the unreadable list.
        write(QStringLiteral("003"), saleBlock(sale("0009", {line("SU0001", "Su 1,5 L", "20", "12,00", "bir", "12,00")},
                                                    "12,00", "12,00", "0,00")));
        // Not a movement file at all.
        write(QStringLiteral("004"), QByteArray("\x01\x02 yedek\r\nkopya", 15));

        // The totals file records 150 cash against the blocks' 168. That 18,00 gap is the single
        // FARK line printedSummary expects.
        const QString totals = DailyTotals::path(haraket(), kDay);
        QVERIFY(DailyTotals::write(totals, DailyTotals::Kind::Cash, 150));
        QVERIFY(DailyTotals::write(totals, DailyTotals::Kind::Card, 685.5));
        QVERIFY(DailyTotals::write(totals, DailyTotals::Kind::Return, 12));
    }

    void fixtureDay()
    {
        // Reads every file of the fixture day; all asserts below are worked by hand from the
        // blocks written in initTestCase.
        const DaySummary s = DaySummary::read(haraket(), kDay);
        // Register 004 is listed even though nothing in it could be read.
        QCOMPARE(s.registers, (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                                           QStringLiteral("004")}));
        // The receipts are 0001 and 0003 of register 001 and 0008 of register 003. The cut block
        // and the "bir" block are not counted, and the invoice is counted separately.
        QCOMPARE(s.receipts, 3);
        QCOMPARE(s.invoices, 1);
        QCOMPARE(s.returnBlocks, 1);
        // Entries name the file, then either a 1-based record number or a note that the whole file
        // has no block layout.
        QCOMPARE(s.unreadable, (QStringList{QStringLiteral("HR111226.001: 2. kayıt"),
                                            QStringLiteral("HR111226.003: 3. kayıt"),
                                            QStringLiteral("HR111226.004: dosya kayıt düzeninde değil")}));

        // 32 + (337,50 - 337,50) + 100 + 36 in cash, 337,50 + 348 by card, the return's 12.
        QCOMPARE(Num::money(s.fromBlocks.cash), QStringLiteral("168,00"));
        // Card is 337,50 from register 001 plus 348,00 from the invoice.
        QCOMPARE(Num::money(s.fromBlocks.card), QStringLiteral("685,50"));
        QCOMPARE(Num::money(s.fromBlocks.returns), QStringLiteral("12,00"));
        // Present because initTestCase wrote a totals file; dayWithoutFiles checks that it is
        // empty when none exists.
        QVERIFY(s.fromTotalsFile);
        QCOMPARE(Num::money(s.fromTotalsFile->cash), QStringLiteral("150,00"));
        QCOMPARE(Num::money(s.fromTotalsFile->card), QStringLiteral("685,50"));
        QCOMPARE(Num::money(s.fromTotalsFile->returns), QStringLiteral("12,00"));

        // 1 %: 20 + 337,50 + 10 = 367,50 gross; 10 %: 438; 20 %: 12 + 36 = 48 (the return not counted).
        QCOMPARE(s.byRate.size(), 3);
        // Net is gross divided by one plus the rate, and VAT is the remainder. For example, 367,50
        // / 1,01 = 363,86 leaves 3,64, and 438 / 1,10 = 398,18 leaves 39,82.
        const QStringList expected[] = {
            {QStringLiteral("1"), QStringLiteral("363,86"), QStringLiteral("3,64"), QStringLiteral("367,50")},
            {QStringLiteral("10"), QStringLiteral("398,18"), QStringLiteral("39,82"), QStringLiteral("438,00")},
            {QStringLiteral("20"), QStringLiteral("40,00"), QStringLiteral("8,00"), QStringLiteral("48,00")},
        };
        for (int i = 0; i < 3; ++i) {
            const DaySummary::RateSales& r = s.byRate.at(i);
            QCOMPARE((QStringList{QString::number(r.rate), Num::money(r.net), Num::money(r.vat), Num::money(r.gross)}),
                     expected[i]);
        }

        // Products are merged by stock code and ordered by amount, largest first. Su is 1 + 3
        // units for 48,00, and Ekmek is 2 + 1 units for 30,00; neither the return nor the cut
        // block is counted.
        QCOMPARE(s.topProducts.size(), 4);
        QStringList top;
        for (const DaySummary::ProductSales& p : s.topProducts)
            top.append(p.stockCode + u' ' + p.name + u' ' + Num::plain(p.quantity) + u' ' + Num::money(p.amount));
        QCOMPARE(top, (QStringList{QStringLiteral("CAY001 Çay Siyah 1 kg 2 438,00"),
                                   QStringLiteral("KYM001 Dana Kıyma 0,75 337,50"),
                                   QStringLiteral("SU0001 Su 1,5 L 4 48,00"),
                                   QStringLiteral("EKM001 Ekmek 3 30,00")}));

        // Takings follow the blocks, 168 + 685,50 = 853,50, not the totals file's 150 + 685,50.
        QCOMPARE(Num::money(DaySummary::takings(haraket(), kDay)), QStringLiteral("853,50"));
    }

    void dayWithoutFiles()
    {
        // No file carries the previous day's name, so every count, list and sum must come out
        // empty or zero.
        const DaySummary s = DaySummary::read(haraket(), kDay.addDays(-1));
        QVERIFY(s.registers.isEmpty());
        QCOMPARE(s.receipts + s.invoices + s.returnBlocks, 0);
        QVERIFY(!s.fromTotalsFile);
        QVERIFY(s.unreadable.isEmpty());
        QCOMPARE(DaySummary::takings(haraket(), kDay.addDays(-1)), 0.0);
        // A directory that does not exist gives an empty summary, not a failure.
        QVERIFY(DaySummary::read(m_dir.filePath(QStringLiteral("yok")), kDay).registers.isEmpty());
    }

    // Only a register's own file counts: a copy beside it, or a name without
    // a register, would count the day twice.
    void onlyRegisterFilesCount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("counts");
        QTest::newRow("register file") << "HR111226.001" << true;
        // The register part after the dot may be longer than three characters.
        QTest::newRow("long register name") << "HR111226.KASA7" << true;
        // A backup copy beside the register file would count the same sales a second time.
        QTest::newRow("copy with a suffix") << "HR111226.001.yedek" << false;
        QTest::newRow("no register name") << "HR111226." << false;
        // A different date part in the name means a different day, even in the same directory.
        QTest::newRow("another day") << "HR111126.001" << false;
    }
    void onlyRegisterFilesCount()
    {
        QFETCH(QString, name);
        QFETCH(bool, counts);
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(MovementFile::saleBlock(sale("0001", {line("EKM001", "Ekmek", "1", "10,00", "1", "10,00")}, "10,00",
                                             "10,00", "0,00")));
        f.close();
        // The register's own takings file follows the same rule.
        QFile takings(QDir(dir.path()).filePath(QStringLiteral("OKC") + name.mid(2)));
        QVERIFY(takings.open(QIODevice::WriteOnly));
        // 1000 kuruş in cash is the 10,00 that fromRegisters.cash must show when the name counts.
        takings.write(RegisterTakings::line(RegisterTakings::Receipt{QStringLiteral("0001"), 1000, {0, 0, 0}}));
        takings.close();

        const DaySummary s = DaySummary::read(dir.path(), kDay);
        QCOMPARE(s.receipts, counts ? 1 : 0);
        QCOMPARE(s.registers.size(), counts ? 1 : 0);
        QCOMPARE(s.registerReceipts, counts ? 1 : 0);
        QCOMPARE(Num::money(s.fromRegisters.cash), counts ? QStringLiteral("10,00") : QStringLiteral("0,00"));
        QCOMPARE(Num::money(DaySummary::takings(dir.path(), kDay)), counts ? QStringLiteral("10,00")
                                                                          : QStringLiteral("0,00"));
    }

    // The movement blocks against the register's own record and the totals
    // file. A difference is told (red) only on the rows the files can tell:
    // the sum of cash and card, and the returns.
    void paymentComparison_data()
    {
        QTest::addColumn<QStringList>("blocks");   // "S gentop nkit krd" or "R gentop"
        QTest::addColumn<QStringList>("takings"); // the register's own record: "cash bank1", kuruş
        QTest::addColumn<QString>("totals");       // "nakit kredi iade", empty: no totals file
        QTest::addColumn<QStringList>("differences"); // Nakit, Kredi Kartı, Satış Toplamı, İade
        QTest::addColumn<QStringList>("told");
        // An empty takings list means no register record was written.
        const QStringList none;
        // 150 in the blocks against 100 on the register record and 50 in the totals file leaves
        // nothing on any row.
        QTest::newRow("register cash sale beside a dialog sale")
            << QStringList{"S 100,00 100,00 0,00", "S 50,00 50,00 0,00"} << QStringList{"10000 0"} << "50 0 0"
            << QStringList{"0,00", "0,00", "0,00", "0,00"} << none;
        // Cash and card cancel each other, so only rows the files cannot tell apart differ, and
        // nothing is red.
        QTest::newRow("register card sale with the window's cash fields")
            << QStringList{"S 200,00 200,00 0,00"} << QStringList{"0 20000"} << "0 0 0"
            << QStringList{"200,00", "-200,00", "0,00", "0,00"} << none;
        QTest::newRow("card sale saved without a card share")
            << QStringList{"S 80,00 0,00 0,00"} << none << "0 80 0"
            << QStringList{"80,00", "-80,00", "0,00", "0,00"} << none;
        // The second sale's 30,00 is absent from the totals file, so the sum row differs and is
        // told.
        QTest::newRow("sale missing from the totals file")
            << QStringList{"S 80,00 80,00 0,00", "S 30,00 30,00 0,00"} << none << "80 0 0"
            << QStringList{"30,00", "0,00", "30,00", "0,00"} << QStringList{"Satış Toplamı"};
        // With no blocks, the register's 45,50 shows as a negative difference.
        QTest::newRow("register receipt without its block")
            << QStringList{} << QStringList{"4550 0"} << "0 0 0"
            << QStringList{"-45,50", "0,00", "-45,50", "0,00"} << QStringList{"Satış Toplamı"};
        QTest::newRow("return missing from the totals file")
            << QStringList{"R 12,00 0,00 0,00"} << none << "0 0 0"
            << QStringList{"0,00", "0,00", "0,00", "12,00"} << QStringList{"İade"};
        // Without a totals file, every difference is absent and shown as an empty field.
        QTest::newRow("no totals file") << QStringList{"S 10,00 10,00 0,00"} << QStringList{"1000 0"} << ""
                                        << QStringList{"", "", "", ""} << none;
    }
    void paymentComparison()
    {
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, takings);
        QFETCH(QString, totals);
        QFETCH(QStringList, differences);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        QByteArray bytes;
        for (const QString& b : blocks) {
            // The fields follow the column note above. A return carries only its total, so value()
            // yields empty cash and card strings for it.
            const QStringList f = b.split(u' ');
            const QByteArray total = f.at(1).toLatin1();
            const MovementFile::SaleRecord s =
                sale("0001", {line("EKM001", "Ekmek", "1", total.constData(), "1", total.constData())},
                     total.constData(), f.value(2).toLatin1().constData(), f.value(3).toLatin1().constData());
            // The first field picks the block kind, "R" for a return and anything else for a sale.
            bytes += f.at(0) == QLatin1String("R") ? MovementFile::returnBlock(s) : MovementFile::saleBlock(s);
        }
        // With no blocks, no movement file is written at all, so the register record stands alone.
        if (!bytes.isEmpty()) {
            QFile f(QDir(dir.path()).filePath(MovementFile::fileName(kDay, QStringLiteral("001"))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        for (const QString& r : takings) {
            const QStringList f = r.split(u' ');
            QVERIFY(RegisterTakings::append(dir.path(), QStringLiteral("001"), kDay,
                                            {QStringLiteral("0001"), f.at(0).toLongLong(), {f.at(1).toLongLong(), 0, 0}}));
        }
        if (!totals.isEmpty()) {
            const QStringList f = totals.split(u' ');
            const QString path = DailyTotals::path(dir.path(), kDay);
            // Relies on Kind values 0, 1 and 2 being in the column's order: cash, card, return.
            for (int k = 0; k < 3; ++k)
                QVERIFY(DailyTotals::write(path, static_cast<DailyTotals::Kind>(k), f.at(k).toDouble()));
        }

        const QList<DaySummary::PaymentRow> rows = DaySummary::read(dir.path(), kDay).paymentRows();
        QStringList names, shown, red;
        for (const DaySummary::PaymentRow& row : rows) {
            names.append(row.name);
            // The difference is held in kuruş and is absent when there is nothing to compare
            // against; it is shown as money after dividing by 100.
            shown.append(row.difference ? Num::money(static_cast<double>(*row.difference) / 100) : QString());
            // differs() decides the red marking; the rows above expect it only on Satış Toplamı
            // and İade.
            if (row.differs())
                red.append(row.name);
        }
        QCOMPARE(names, (QStringList{"Nakit", "Kredi Kartı", "Satış Toplamı", "İade"}));
        QCOMPARE(shown, differences);
        QCOMPARE(red, told);
    }

    // The CSV a spreadsheet opens: ";" between fields, the decimal comma
    // kept, a separator inside a name quoted, Windows-1254 with CR LF.
    void csvExport()
    {
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath(MovementFile::fileName(kDay, QStringLiteral("001"))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The price carries a thousands point, and the name contains the CSV separator.
        f.write(MovementFile::saleBlock(sale("0001", {line("SUT001", "Süt; 1 L", "1", "1.250,00", "1", "1.250,00")},
                                             "1.250,00", "1.250,00", "0,00")));
        f.close();
        QVERIFY(DailyTotals::write(DailyTotals::path(dir.path(), kDay), DailyTotals::Kind::Cash, 1250));
        // The blocks and the totals file agree on 1.250,00, and with no takings file written, the
        // register share stays 0,00.
        const QByteArray csv = daySummaryCsv(DaySummary::read(dir.path(), kDay));
        // Because the text ends in CR LF, splitting leaves an empty last element, so the checks
        // below search the lines rather than index them.
        QVERIFY(csv.endsWith("\r\n"));
        const QStringList lines = TextCodec::fromCp1254(csv).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Gün Özeti;11.12.2026"));
        // At rate 1, 1.250,00 / 1,01 gives 1.237,62 net and 12,38 VAT.
        QVERIFY(lines.contains(QStringLiteral("1;1.237,62;12,38;1.250,00")));
        QVERIFY(lines.contains(QStringLiteral("Satış Toplamı;1.250,00;0,00;1.250,00;0,00")));
        // Only the field containing ";" is quoted.
        QVERIFY(lines.contains(QStringLiteral("SUT001;\"Süt; 1 L\";1;1.250,00")));
        QVERIFY(csv.contains("S\xfct")); // ü in Windows-1254
    }

    // On the roll: the heading, every figure, and FARK only where a difference is told.
    void printedSummary()
    {
        RecordingCanvas canvas;
        // Uses the full fixture day, so the figures match fixtureDay.
        printDaySummary(canvas, DaySummary::read(haraket(), kDay));
        QVERIFY(canvas.ended);
        QCOMPARE(canvas.lines.first(), QStringLiteral("GÜN ÖZETİ 11.12.2026"));
        // Label and value are printed as two pieces on one row.
        QVERIFY(canvas.lines.contains(QStringLiteral("Fiş | 3")));
        QVERIFY(canvas.lines.contains(QStringLiteral("Satış Toplamı (hareket) | 853,50")));
        QVERIFY(canvas.lines.contains(QStringLiteral("  FARK | 18,00")));
        // Cash also differs by 18,00, but only the sum and return rows are told, so FARK appears
        // once: 853,50 against 150 + 685,50.
        QCOMPARE(canvas.lines.filter(QStringLiteral("FARK")).size(), 1);
        QVERIFY(canvas.lines.contains(QStringLiteral("Çay Siyah 1 kg 2 | 438,00")));
        // Counts the three entries of the unreadable list.
        QVERIFY(canvas.lines.contains(QStringLiteral("3 kayıt okunamadı")));
    }

    // More than ten products: the ten best by amount, best first.
    void tenBestProducts()
    {
        QTemporaryDir dir;
        QList<SaleLine> lines;
        QByteArray names[12];
        for (int i = 0; i < 12; ++i) {
            // Stock codes run P10 to P21. The amount grows with the index, 1,00 to 12,00, for a
            // total of 78,00.
            names[i] = "P" + QByteArray::number(i + 10);
            const QByteArray amount = Num::money(i + 1).toLatin1();
            lines.append(line(names[i].constData(), "Ürün", "20", amount.constData(), "1", amount.constData()));
        }
        QFile f(QDir(dir.path()).filePath(MovementFile::fileName(kDay, QStringLiteral("01"))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(MovementFile::saleBlock(sale("0001", lines, "78,00", "78,00", "0,00")));
        f.close();
        const DaySummary s = DaySummary::read(dir.path(), kDay);
        QCOMPARE(s.topProducts.size(), 10);
        // The largest amount, 12,00, is P21. The tenth is P12 at 3,00, and P10 and P11 fall
        // outside the ten.
        QCOMPARE(s.topProducts.first().stockCode, QStringLiteral("P21"));
        QCOMPARE(s.topProducts.last().stockCode, QStringLiteral("P12"));
    }
};

QTEST_GUILESS_MAIN(TestDaySummary)
#include "test_day_summary.moc"
