// SPDX-License-Identifier: GPL-3.0-or-later
// The reconciler must see every kind of difference a shop day can leave:
// a day of two sales, spoiled one way per row, is told apart from the
// untouched day.
#include "reconcile.h"

#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "support/file_contents.h"
#include "support/sale_lines.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One fixed moment for every block and for the movement and daily-totals file names, so all parts
// of the fixture describe the same day.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(9, 0, 0));

// Builds the bytes of one sale block with a single line, paid wholly in cash with card at zero.
// That is why the day total is written as Kind::Cash.
QByteArray block(const QString& fisno, const QString& barcode, const QString& price, const QString& quantity,
                 const QString& total)
{
    MovementFile::SaleRecord sale;
    sale.fisno = fisno;
    sale.when = kWhen;
    // Discount is zero, so the line total is unit price times quantity. The kurus row breaks
    // exactly this: 10,50 × 2 = 21,00, but 21,01 is written.
    sale.lines = {lineWith({{ColStockCode, "X"}, {ColBarcode, barcode}, {ColName, "Ürün"}, {ColUnitPrice, price},
                            {ColQuantity, quantity}, {ColDiscountTotal, "0,00"}, {ColLineTotal, total}})};
    sale.grandTotal = total;
    sale.cash = total;
    sale.card = QStringLiteral("0,00");
    return MovementFile::saleBlock(sale);
}

} // namespace

class TestReconcile : public QObject {
    Q_OBJECT
private slots:
    // Each row applies one spoil to an otherwise consistent two-sale day, paired with text the
    // description must contain. An empty expectation means no problem may be reported.
    void findsEveryDifference_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("expected"); // empty: the books agree
        QTest::newRow("untouched day") << "" << "";
        QTest::newRow("a finished sale lost") << "lose" << "sale 2 (receipt 0002): in 0 blocks";
        QTest::newRow("a sale recorded twice") << "double" << "receipt number used twice: 0002";
        QTest::newRow("the last block cut") << "cut" << "ends inside a block";
        QTest::newRow("a line total off by a kuruş") << "kurus" << "line total 21,01";
        QTest::newRow("the day total off") << "total" << "day total (cash) 40,00, the blocks 20,50";
        QTest::newRow("the shared copy behind") << "share" << "the shared copy differs";
        QTest::newRow("a temporary file left") << "temp" << "temporary file left";
        QTest::newRow("a block of no sale") << "stranger" << "a block of no finished sale: receipt 0003";
        QTest::newRow("another quantity") << "quantity" << "block holds 8690000000024*2, sold 8690000000024*1";
        QTest::newRow("memory grew") << "memory" << "memory grew from 100000 kB to 200000 kB";
        QTest::newRow("the POS file of an older sale") << "pos" << "the POS file's barcodes are not the last block's";
    }
    void findsEveryDifference()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("kasa"));
        const QString shared = dir.filePath(QStringLiteral("TKMGENEL"));
        QVERIFY(QDir().mkpath(program + QStringLiteral("/haraket")));
        QVERIFY(QDir().mkpath(shared));
        const QString name = MovementFile::fileName(kWhen.date(), QStringLiteral("001"));
        // The untouched day holds block 0001 at 10,00 and block 0002 at 10,50, 20,50 in all. These
        // match ledger sales 1 and 2, both finished.
        QByteArray day = block(QStringLiteral("0001"), QStringLiteral("8690000000017"), QStringLiteral("10,00"),
                               QStringLiteral("1"), QStringLiteral("10,00"));
        // Under quantity the block holds 2 × 10,50 = 21,00 while the ledger still says *1. The
        // arithmetic stays right and only the quantity disagrees.
        QByteArray second = block(QStringLiteral("0002"), QStringLiteral("8690000000024"), QStringLiteral("10,50"),
                                  spoil == QLatin1String("quantity") ? QStringLiteral("2") : QStringLiteral("1"),
                                  spoil == QLatin1String("quantity") ? QStringLiteral("21,00") : QStringLiteral("10,50"));
        if (spoil == QLatin1String("kurus"))
            second = block(QStringLiteral("0002"), QStringLiteral("8690000000024"), QStringLiteral("10,50"),
                           QStringLiteral("2"), QStringLiteral("21,01"));
        // Under lose, block 0002 is dropped, leaving finished sale 2 in 0 blocks. Under double, it
        // is appended a second time, so receipt 0002 appears twice.
        if (spoil != QLatin1String("lose"))
            day += second;
        if (spoil == QLatin1String("double"))
            day += second;
        // Receipt 0003 belongs to sale 3, which the ledger records only as abandoned.
        if (spoil == QLatin1String("stranger"))
            day += block(QStringLiteral("0003"), QStringLiteral("8690000000031"), QStringLiteral("1,00"), QStringLiteral("1"),
                         QStringLiteral("1,00"));
        // Chopping the last 10 bytes leaves the final block incomplete.
        if (spoil == QLatin1String("cut"))
            day.chop(10);
        writePlain(program + QStringLiteral("/haraket/") + name, day);
        // Under share, the shared copy holds only the first half of the program folder's file.
        writePlain(shared + u'/' + name, spoil == QLatin1String("share") ? day.left(day.size() / 2) : day);
        // A leftover named like a save's temporary file, placed beside the movement file.
        if (spoil == QLatin1String("temp"))
            writePlain(program + QStringLiteral("/haraket/.") + name + QStringLiteral(".kasapro-Ab12Cd"), "x");
        // Each spoil's day total is set to the sum its blocks leave, so only the intended
        // difference shows: kurus gives 10,00 + 21,01 = 31,01; double gives 10,00 + 10,50 + 10,50
        // = 31; quantity gives 10,00 + 21,00 = 31; and stranger gives 20,50 + 1,00 = 21,50. Only
        // the total row writes 40 against blocks of 20,50.
        double total = 20.5;
        if (spoil == QLatin1String("total"))
            total = 40;
        else if (spoil == QLatin1String("kurus"))
            total = 31.01;
        else if (spoil == QLatin1String("quantity") || spoil == QLatin1String("double"))
            total = 31;
        else if (spoil == QLatin1String("stranger"))
            total = 21.5;
        QVERIFY(DailyTotals::write(DailyTotals::path(program + QStringLiteral("/haraket"), kWhen.date()),
                                   DailyTotals::Kind::Cash, total));

        // The ledger uses the tab-separated form shop_day writes. Memory rises by 1000 kB on a
        // normal day but by 100000 kB under memory; 30 * 1024 is passed to reconcile alongside it.
        writePlain(dir.filePath(QStringLiteral("ledger.tsv")),
                   QByteArray("seed\t7\n"
                              "sale\t1\tfinished\t0001\tcash\t8690000000017*1\n"
                              "sale\t2\tfinished\t0002\tcash\t8690000000024*1\n"
                              "sale\t3\tabandoned\t\tcash\t8690000000031*1\n")
                       + (spoil == QLatin1String("memory") ? "memory\tfirst\t100000\nmemory\tlast\t200000\n"
                                                           : "memory\tfirst\t100000\nmemory\tlast\t101000\n"));
        QStringList problems;
        const ShopDay::Ledger ledger = ShopDay::readLedger(dir.filePath(QStringLiteral("ledger.tsv")), &problems);
        QVERIFY(problems.isEmpty());
        // The POS file as the last sale left it, or the one before's.
        const QString exported = dir.filePath(QStringLiteral("posdisari"));
        QVERIFY(QDir().mkpath(exported) && QDir().mkpath(program + QStringLiteral("/posfis")));
        // Under pos, the exported file carries sale 1's barcode rather than 8690000000024 of the
        // last block, 0002.
        const QByteArray pos = spoil == QLatin1String("pos") ? "SATIS;1;Ekmek;8690000000017;1;01.000;0000010.00;\r\n"
                                                             : "SATIS;2;Ekmek;8690000000024;1;01.000;0000010.50;\r\n";
        writePlain(program + QStringLiteral("/posfis/001"), pos);
        writePlain(exported + QStringLiteral("/001"), pos);
        // Only pos and the untouched day pass the export folder. In other rows the last block can
        // hold a barcode absent from the POS file, for example 0003 under stranger.
        const bool posChecked = spoil == QLatin1String("pos") || spoil.isEmpty();
        const ShopDay::Report report =
            ShopDay::reconcile(program, shared, posChecked ? exported : QString(), ledger, 30 * 1024);
        const QString said = ShopDay::describe(ledger, report);
        // The seed 7 checked below comes from the ledger's first line.
        if (expected.isEmpty()) {
            QVERIFY2(report.problems.isEmpty(), qPrintable(said));
            QVERIFY(said.endsWith(QStringLiteral("books agree\n")));
        } else {
            QVERIFY2(said.contains(expected), qPrintable(said));
            QVERIFY(said.contains(QStringLiteral("seed 7")));
            QVERIFY(said.endsWith(QStringLiteral("books differ\n")));
        }
    }
};

QTEST_MAIN(TestReconcile)
#include "test_reconcile.moc"
