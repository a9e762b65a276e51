// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/program_folder.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "sales/key_routing.h"
#include "sales/product_lookup.h"
#include "sales/sale_model.h"
#include "sales/sales_settings.h"
#include "shell/numbers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>


// Table-driven tests of the sale model and its helpers: line arithmetic and kuruş rounding,
// totals, price levels, barcode and stock-code entry, the kept store connection, removal and
// selection, payment and change, key routing and the opening receipt number. Most tests add their
// products through enter, which writes into the laid-out product store that every test shares.
class TestSaleModel : public QObject {
    Q_OBJECT
private:
    // The program folder laid out in initTestCase. Its product store is shared by every test.
    QTemporaryDir m_dir;
    // Counts the products enter has added. It is never reset, so each call in any test gets a new
    // code (T1, T2 and so on) and no two inserts collide.
    int m_products = 0;
    QString urun() const { return ProgramFolder(m_dir.path()).urunDbs(); }

    // A product row with the given values, read through the store.
    int enter(Sale& sale, double price, int rate, double discount, const QString& fytno = QStringLiteral("Genel"),
              const QVariantList& levels = {0.0, 0.0, 0.0, 0.0, 0.0})
    {
        // Inserts a product whose barcode and stock code are both the new code, with unit ADET,
        // PLU 9, department 2 and the five level prices from levels.
        LocalDb db(urun());
        const QString code = QStringLiteral("T") + QString::number(++m_products);
        db.run(QStringLiteral("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {code, code, QString(QStringLiteral("Ürün ") + code), QStringLiteral("ADET"), rate, price, levels.at(0),
                levels.at(1), levels.at(2), levels.at(3), levels.at(4), discount, QStringLiteral("9"), QStringLiteral("2")});
        // Enters the code as a barcode at price level fytno through a new lookup and returns the
        // row the lookup reports.
        return ProductLookup(urun(), fytno).enterBarcode(sale, code).row;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(layOutProgramFolder(m_dir.path()));
    }

    void totals_data()
    {
        // Prices include VAT. Each row's quantity is set as text after its line is entered.
        QTest::addColumn<QList<QStringList>>("lines"); // price, rate, discount, quantity
        QTest::addColumn<QStringList>("totals");       // sttop, kdvtop, indtop, gentop
        // 118 at 18 percent is a base of 100 and VAT of 18 (118 / 1.18).
        QTest::newRow("118 at 18") << QList<QStringList>{{"118", "18", "0", "1"}}
                                   << QStringList{"100,00", "18,00", "0,00", "118,00"};
        // 10,80 / 1.08 is 10 and 23,60 / 1.18 is 20, so the base is 30,00 and the VAT is 0,80 +
        // 3,60.
        QTest::newRow("two rates") << QList<QStringList>{{"10,80", "8", "0", "1"}, {"23,60", "18", "0", "1"}}
                                   << QStringList{"30,00", "4,40", "0,00", "34,40"};
        // The discount comes off before VAT is split out: 10 - 1,5 = 8,50, and 8,50 / 1.18 =
        // 7,2034. The subtotal shows four decimals here while the grand total stays in kuruş.
        QTest::newRow("with discount") << QList<QStringList>{{"10", "18", "1,5", "1"}}
                                       << QStringList{"7,2034", "1,2966", "1,50", "8,50"};
        QTest::newRow("rate 1") << QList<QStringList>{{"101", "1", "0", "1"}}
                                << QStringList{"100,00", "1,00", "0,00", "101,00"};
        // 123456,78 / 1.2 is 102.880,65; thousands are separated with dots.
        QTest::newRow("no single-precision limit") << QList<QStringList>{{"123456,78", "20", "0", "1"}}
                                                   << QStringList{"102.880,65", "20.576,13", "0,00", "123.456,78"};
        // 0,1 × 3 = 0,30 and 0,2 × 7 = 1,40 make 1,70. The bases 0,25 (at 20 percent) and 1,2727
        // (at 10 percent) add to 1,5227.
        QTest::newRow("kuruş over many lines") << QList<QStringList>{{"0,1", "20", "0", "3"}, {"0,2", "10", "0", "7"}}
                                               << QStringList{"1,5227", "0,1773", "0,00", "1,70"};
        // 4 × 2,5 = 10,00, less 0,4 × 2,5 = 1,00, leaves 9,00, whose base at 10 percent is 8,1818.
        QTest::newRow("quantity 2,5 with discount") << QList<QStringList>{{"4", "10", "0,4", "2,5"}}
                                                    << QStringList{"8,1818", "0,8182", "1,00", "9,00"};
        // Each weighed line is 344,93, never 344,925: the total is the sum of what the lines show.
        QTest::newRow("weighed lines add up in kuruş")
            << QList<QStringList>{{"459,90", "10", "0", "0,750"}, {"459,90", "10", "0", "0,750"},
                                  {"459,90", "10", "0", "0,750"}}
            << QStringList{"940,7182", "94,0718", "0,00", "1.034,79"};
        // 10 × 0,333 = 3,33, and the discount 0,15 × 0,333 = 0,04995 rounds to 0,05 per line. So
        // each line is 3,28, the discounts total 0,10 and the grand total is 6,56, split at 20
        // percent into 5,4667 and 1,0933.
        QTest::newRow("discounts add up in kuruş")
            << QList<QStringList>{{"10", "20", "0,15", "0,333"}, {"10", "20", "0,15", "0,333"}}
            << QStringList{"5,4667", "1,0933", "0,10", "6,56"};
    }

    // A line's amount and discount are rounded to the kuruş, half up, when
    // computed from the quantity; the unit price keeps its decimals.
    void lineAmountsInKurus_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("cells"); // unit price, amount, discount total, line total
        // 459,90 × 0,750 = 344,925, rounded half up to 344,93.
        QTest::newRow("weighed 0,750 × 459,90") << "459,90" << "0" << "0,750"
                                                << QStringList{"459,90", "344,93", "0,00", "344,93"};
        // 22,50 × 0,333 = 7,4925, rounded down to 7,49.
        QTest::newRow("F3 0,333 × 22,50") << "22,50" << "0" << "0,333" << QStringList{"22,50", "7,49", "0,00", "7,49"};
        // 1,2345 × 2 = 2,469 gives 2,47, while the unit price keeps all four decimals.
        QTest::newRow("price of four decimals") << "1,2345" << "0" << "2" << QStringList{"1,2345", "2,47", "0,00", "2,47"};
        // 0,125 × 0,2 = 0,025 is exactly half a kuruş and goes up to 0,03. The unit price shows
        // its three decimals.
        QTest::newRow("half a kuruş goes up") << "0,125" << "0" << "0,2" << QStringList{"0,125", "0,03", "0,00", "0,03"};
        // 0,1249 × 0,2 = 0,02498, which goes down to 0,02.
        QTest::newRow("just under half goes down") << "0,1249" << "0" << "0,2"
                                                   << QStringList{"0,1249", "0,02", "0,00", "0,02"};
        // 10 × 0,333 = 3,33 and 0,15 × 0,333 = 0,04995 → 0,05 are rounded separately, and the line
        // total is their difference, 3,28.
        QTest::newRow("discount rounded apart") << "10" << "0,15" << "0,333"
                                                << QStringList{"10,00", "3,33", "0,05", "3,28"};
        // 0,01 × 0,4 = 0,004 rounds to nothing, leaving a zero line.
        QTest::newRow("a price of one kuruş") << "0,01" << "0" << "0,4" << QStringList{"0,01", "0,00", "0,00", "0,00"};
    }
    // Every row is entered at 18 percent VAT and selected before its quantity text is set. With
    // one line, the grand total must equal the line total.
    void lineAmountsInKurus()
    {
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, quantity);
        QFETCH(QStringList, cells);
        Sale sale;
        const int row = enter(sale, *Num::parse(price), 18, *Num::parse(discount));
        sale.setSelected(row);
        sale.setQuantity(quantity);
        QCOMPARE((QStringList{sale.cell(row, ColUnitPrice), sale.cell(row, ColAmount), sale.cell(row, ColDiscountTotal),
                              sale.cell(row, ColLineTotal)}),
                 cells);
        QCOMPARE(sale.texts().grandTotal, cells.at(3));
    }
    // Lines are entered in table order, and each is selected so that setQuantity changes it and
    // not an earlier line.
    void totals()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, totals);
        Sale sale;
        for (const QStringList& l : lines) {
            const int row = enter(sale, *Num::parse(l[0]), l[1].toInt(), *Num::parse(l[2]));
            sale.setSelected(row);
            sale.setQuantity(l[3]);
        }
        QCOMPARE((QStringList{sale.texts().subtotal, sale.texts().vatTotal, sale.texts().discountTotal, sale.texts().grandTotal}), totals);
    }

    // 4,00 less a 0,40 discount is 3,60 at quantity 1. At 2,5 the amount is 10,00 and the discount
    // 1,00. raiseQuantity(1) adds one to reach 3,5, giving 14,00 - 1,40 = 12,60.
    void lineArithmetic()
    {
        Sale sale;
        const int row = enter(sale, 4, 10, 0.4);
        QCOMPARE(sale.cell(row, ColLineNo), QStringLiteral("1"));
        QCOMPARE(sale.cell(row, ColUnitPrice), QStringLiteral("4,00"));
        QCOMPARE(sale.cell(row, ColQuantity), QStringLiteral("1"));
        QCOMPARE(sale.cell(row, ColLineTotal), QStringLiteral("3,60"));
        // PLU and department come from the last two columns that enter writes, 9 and 2.
        QCOMPARE(sale.cell(row, ColPlu), QStringLiteral("9"));
        QCOMPARE(sale.cell(row, ColDepartment), QStringLiteral("2"));
        sale.setQuantity(QStringLiteral("2,5"));
        QCOMPARE(sale.cell(row, ColQuantity), QStringLiteral("2,5"));
        QCOMPARE(sale.cell(row, ColAmount), QStringLiteral("10,00"));
        QCOMPARE(sale.cell(row, ColDiscountTotal), QStringLiteral("1,00"));
        QCOMPARE(sale.cell(row, ColLineTotal), QStringLiteral("9,00"));
        sale.raiseQuantity(1);
        QCOMPARE(sale.cell(row, ColQuantity), QStringLiteral("3,5"));
        QCOMPARE(sale.cell(row, ColLineTotal), QStringLiteral("12,60"));
        // A quantity that is not a number is shown; the amounts keep their texts.
        sale.setQuantity(QStringLiteral(","));
        QCOMPARE(sale.cell(row, ColQuantity), QStringLiteral(","));
        QCOMPARE(sale.cell(row, ColLineTotal), QStringLiteral("12,60"));
        // A quantity of 0 zeroes the amount and the grand total, unlike "," just above, which left
        // them as they were.
        sale.setQuantity(QStringLiteral("0"));
        QCOMPARE(sale.cell(row, ColAmount), QStringLiteral("0,00"));
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("0,00"));
    }

    // The product costs 50 at Genel and 45, 0, 44, 43 and 41,5 at Fiyat1 to Fiyat5. A zero level,
    // a level name in another letter case and an empty name all fall back to the base price.
    void priceLevels_data()
    {
        QTest::addColumn<QString>("fytno");
        QTest::addColumn<QString>("price");
        QTest::newRow("Genel") << "Genel" << "50,00";
        QTest::newRow("Fiyat1") << "Fiyat1" << "45,00";
        QTest::newRow("Fiyat2 zero falls back") << "Fiyat2" << "50,00";
        QTest::newRow("lower case matches nothing") << "fiyat1" << "50,00";
        QTest::newRow("empty") << "" << "50,00";
        QTest::newRow("Fiyat5") << "Fiyat5" << "41,50";
    }
    // Quantity 1 and no discount, so the amount equals the unit price.
    void priceLevels()
    {
        QFETCH(QString, fytno);
        QFETCH(QString, price);
        Sale sale;
        const int row = enter(sale, 50, 20, 0, fytno, {45.0, 0.0, 44.0, 43.0, 41.5});
        QCOMPARE(sale.cell(row, ColUnitPrice), price);
        QCOMPARE(sale.cell(row, ColAmount), price);
    }

    // Uses the laid-out folder's own products. Barcodes ending 277 and 284 share one stock code.
    void mergeOnStockCode()
    {
        Sale sale;
        const ProductLookup lookup(urun(), QStringLiteral("Genel"));
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("8690000000277")).kind, EntryOutcome::Added);
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("8690000000017")).kind, EntryOutcome::Added);
        sale.setSelected(1);
        // Another barcode of the same stock code raises the first line.
        const EntryOutcome merged = lookup.enterBarcode(sale, QStringLiteral("8690000000284"));
        QCOMPARE(merged.kind, EntryOutcome::Merged);
        QVERIFY(merged.found);
        QCOMPARE(sale.rowCount(), 2);
        QCOMPARE(sale.cell(0, ColQuantity), QStringLiteral("2"));
        QCOMPARE(sale.cell(0, ColBarcode), QStringLiteral("8690000000277"));
        QCOMPARE(sale.cell(0, ColLineTotal), QStringLiteral("24,00"));
        QCOMPARE(sale.selected(), 1); // the selection stays
        QCOMPARE(lookup.enterStockCode(sale, QStringLiteral("EKM001")).kind, EntryOutcome::Merged);
        QCOMPARE(sale.cell(1, ColQuantity), QStringLiteral("2"));
        // A newly added line, here CAY001's, takes the selection.
        QCOMPARE(lookup.enterStockCode(sale, QStringLiteral("CAY001")).kind, EntryOutcome::Added);
        QCOMPARE(sale.selected(), 2);
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("263,00"));

        // Unknown barcodes, including one with a quote in it, end as NotFound rather than Failed.
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("0000")).kind, EntryOutcome::NotFound);
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("86900'00")).kind, EntryOutcome::NotFound);
        // A store file that does not exist fails with storeUnreachable set and leaves the three
        // lines alone.
        const EntryOutcome missing = ProductLookup(m_dir.filePath(QStringLiteral("yok.dbs")), QString())
                                         .enterStockCode(sale, QStringLiteral("SKR001"));
        QCOMPARE(missing.kind, EntryOutcome::Failed);
        QVERIFY(missing.storeUnreachable);
        QCOMPARE(sale.rowCount(), 3);
    }

    // A product row whose price or discount is not a number builds no line:
    // the entry ends as for an unknown product and the sale stays as it was.
    void unbuildableLine_data()
    {
        // Each row has one unusable price or discount. In the last row the NULL base price is
        // reached because its Fiyat1 level is zero and falls back.
        QTest::addColumn<QString>("fytno");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("level");
        QTest::addColumn<QVariant>("discount");
        QTest::newRow("price NULL") << "Genel" << QVariant() << QVariant(0.0) << QVariant(0.0);
        QTest::newRow("price text") << "Genel" << QVariant(QStringLiteral("on lira")) << QVariant(0.0) << QVariant(0.0);
        QTest::newRow("discount NULL") << "Genel" << QVariant(10.0) << QVariant(0.0) << QVariant();
        QTest::newRow("discount text") << "Genel" << QVariant(10.0) << QVariant(0.0) << QVariant(QStringLiteral("yok"));
        QTest::newRow("level price NULL") << "Fiyat1" << QVariant(10.0) << QVariant() << QVariant(0.0);
        QTest::newRow("base price NULL behind a zero level") << "Fiyat1" << QVariant() << QVariant(0.0) << QVariant(0.0);
    }
    // A good line at 10,00 is entered and selected first, and rowsInserted is counted. A
    // half-built line would therefore show as an insertion, a changed selection or a changed
    // total.
    void unbuildableLine()
    {
        QFETCH(QString, fytno);
        QFETCH(QVariant, price);
        QFETCH(QVariant, level);
        QFETCH(QVariant, discount);
        // The BOZUK prefix and the shared counter keep this code apart from every other inserted
        // product.
        const QString code = QStringLiteral("BOZUK") + QString::number(++m_products);
        LocalDb(urun()).run(QStringLiteral("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            {code, code, QStringLiteral("Bozuk Ürün"), QStringLiteral("ADET"), 20, price, level, 0.0,
                             0.0, 0.0, 0.0, discount, QStringLiteral("9"), QStringLiteral("2")});
        Sale sale;
        const int first = enter(sale, 10, 20, 0);
        sale.setSelected(first);
        int inserted = 0;
        connect(&sale, &QAbstractItemModel::rowsInserted, this, [&inserted] { ++inserted; });

        const ProductLookup lookup(urun(), fytno);
        // Barcode and stock-code entry must both end as NotFound without storeUnreachable;
        // findStockCode gives 0 for a code with no line.
        for (const EntryOutcome& outcome : {lookup.enterBarcode(sale, code), lookup.enterStockCode(sale, code)}) {
            QCOMPARE(outcome.kind, EntryOutcome::NotFound);
            QVERIFY(!outcome.found);
            QVERIFY(!outcome.storeUnreachable);
        }
        QCOMPARE(inserted, 0);
        QCOMPARE(sale.rowCount(), 1);
        QCOMPARE(sale.selected(), first);
        QCOMPARE(sale.findStockCode(code), 0);
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("10,00"));
    }

    // A product table without a column a line needs builds no line; one
    // without stock codes fails, though the store itself was reached.
    void productTableWithoutAColumn_data()
    {
        // Dropping plu leaves an ordinary NotFound, while dropping stkod fails the entry.
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        QTest::newRow("no plu") << "plu" << int(EntryOutcome::NotFound);
        QTest::newRow("no stkod") << "stkod" << int(EntryOutcome::Failed);
    }
    // Works on a copy so the shared store keeps its columns. The copy is removed first because
    // QFile::copy does not overwrite. The index named kasa_ plus the column is dropped first,
    // since SQLite refuses to drop an indexed column, and the inner block closes that connection
    // before the lookup opens the copy.
    void productTableWithoutAColumn()
    {
        QFETCH(QString, column);
        QFETCH(int, kind);
        const QString store = m_dir.filePath(QStringLiteral("eksik.dbs"));
        QFile::remove(store);
        QVERIFY(QFile::copy(urun(), store));
        {
            LocalDb db(store);
            QVERIFY(!db.run(QStringLiteral("DROP INDEX IF EXISTS kasa_") + column).failed());
            QVERIFY(!db.run(QStringLiteral("ALTER TABLE kasa DROP COLUMN ") + column).failed());
        }
        Sale sale;
        const ProductLookup lookup(store, QStringLiteral("Genel"));
        for (const EntryOutcome& outcome : {lookup.enterBarcode(sale, QStringLiteral("8690000000017")),
                                            lookup.enterStockCode(sale, QStringLiteral("EKM001"))}) {
            QCOMPARE(int(outcome.kind), kind);
            QVERIFY(!outcome.storeUnreachable);
        }
        QCOMPARE(sale.rowCount(), 0);
    }

    // One connection serves every scan of a store, whatever lookup asks,
    // until another file is renamed over the store (as the exchange swaps
    // one in); a store that went missing fails, and opens again when back.
    void storeConnectionIsKeptUntilReplaced()
    {
        // storeOpens counts the connections opened to a path, across all lookups.
        const QString store = m_dir.filePath(QStringLiteral("kept.dbs"));
        const QString next = m_dir.filePath(QStringLiteral("kept.dbs.yeni"));
        QVERIFY(QFile::copy(urun(), store));
        QVERIFY(QFile::copy(urun(), next));
        // The copy in next sells ...017 at 99, so reading 99 later proves the renamed file was
        // opened.
        QVERIFY(!LocalDb(next).run(QStringLiteral("UPDATE kasa SET brfiyat=99 WHERE barkod='8690000000017'")).failed());
        Sale sale;
        // Four lookups, each through its own object, open the store once between them.
        QCOMPARE(ProductLookup::storeOpens(store), 0);
        for (const char* barcode : {"8690000000277", "8690000000017", "8690000000284"})
            QCOMPARE(ProductLookup(store, QStringLiteral("Genel")).enterBarcode(sale, QLatin1String(barcode)).found, true);
        QCOMPARE(ProductLookup(store, QStringLiteral("Genel")).enterStockCode(sale, QStringLiteral("CAY001")).kind,
                 EntryOutcome::Added);
        QCOMPARE(ProductLookup::storeOpens(store), 1);
        // A row written by another connection is read on the kept one.
        QVERIFY(!LocalDb(store).run(QStringLiteral("UPDATE kasa SET brfiyat=12 WHERE barkod='8690000000017'")).failed());
        Sale second;
        ProductLookup(store, QStringLiteral("Genel")).enterBarcode(second, QStringLiteral("8690000000017"));
        QCOMPARE(second.cell(0, ColUnitPrice), QStringLiteral("12,00"));
        QCOMPARE(ProductLookup::storeOpens(store), 1);

        // ::rename replaces an existing file, which QFile::rename refuses to do. The replaced
        // store is opened anew, so the count goes to 2 and the new price 99 is read.
        QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(store).constData()) == 0);
        Sale third;
        ProductLookup(store, QStringLiteral("Genel")).enterBarcode(third, QStringLiteral("8690000000017"));
        QCOMPARE(third.cell(0, ColUnitPrice), QStringLiteral("99,00"));
        QCOMPARE(ProductLookup::storeOpens(store), 2);

        // Moving the store away makes the next entry fail as unreachable. Once the file is moved
        // back, the store opens again, a third time.
        QVERIFY(QFile::rename(store, next));
        const EntryOutcome missing = ProductLookup(store, QStringLiteral("Genel")).enterBarcode(third, QStringLiteral("8690000000277"));
        QCOMPARE(missing.kind, EntryOutcome::Failed);
        QVERIFY(missing.storeUnreachable);
        QVERIFY(QFile::rename(next, store));
        QVERIFY(ProductLookup(store, QStringLiteral("Genel")).enterBarcode(third, QStringLiteral("8690000000277")).found);
        QCOMPARE(ProductLookup::storeOpens(store), 3);
    }

    // After a line is removed, a scan still finds the line of its stock code
    // where it now stands, and a code whose only line went makes a new one.
    void stockCodeLinesAfterRemoval()
    {
        // Lines cost 10, 20 and 30, and codes records each line's code.
        Sale sale;
        QStringList codes;
        for (int i = 0; i < 3; ++i) {
            enter(sale, 10 * (i + 1), 20, 0);
            codes << QStringLiteral("T") + QString::number(m_products);
        }
        const ProductLookup lookup(urun(), QStringLiteral("Genel"));
        sale.setSelected(1);
        // Removing row 1 moves the third line up to row 1, where its stock code is found and
        // raised to 2; the removed code has no line left.
        QVERIFY(sale.removeSelected());
        const EntryOutcome raised = lookup.enterStockCode(sale, codes.at(2));
        QCOMPARE(raised.kind, EntryOutcome::Merged);
        QCOMPARE(raised.row, 1);
        QCOMPARE(sale.cell(1, ColQuantity), QStringLiteral("2"));
        QCOMPARE(sale.findStockCode(codes.at(1)), 0);
        sale.setSelected(1);
        // After the only line of that code goes, entering the code as a barcode adds a new line at
        // row 1 numbered 2, leaving 10 + 30 = 40.
        QVERIFY(sale.removeSelected()); // the last line
        QCOMPARE(sale.findStockCode(codes.at(2)), 0);
        const EntryOutcome again = lookup.enterBarcode(sale, codes.at(2));
        QCOMPARE(again.kind, EntryOutcome::Added);
        QCOMPARE(sale.cell(1, ColQuantity), QStringLiteral("1"));
        QCOMPARE(sale.cell(1, ColLineNo), QStringLiteral("2"));
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("40,00"));
    }

    void removalAndSelection()
    {
        // Five lines cost 10 to 50, 150 in all.
        Sale sale;
        for (int i = 0; i < 5; ++i)
            enter(sale, 10 * (i + 1), 20, 0);
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("150,00"));
        sale.setSelected(2);
        // Removing row 2 keeps the selection at 2, now the 40 line, renumbers the lines after it
        // and takes the total to 120.
        QVERIFY(sale.removeSelected());
        QCOMPARE(sale.rowCount(), 4);
        QCOMPARE(sale.selected(), 2);
        QCOMPARE(sale.cell(2, ColUnitPrice), QStringLiteral("40,00"));
        QCOMPARE(sale.cell(3, ColLineNo), QStringLiteral("4"));
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("120,00"));
        sale.setSelected(3);
        // Removing the last row selects the new last one. From there moveSelection(false) fails
        // and true moves up; from row 0, true fails.
        QVERIFY(sale.removeSelected());
        QCOMPARE(sale.selected(), 2); // the new last row
        QVERIFY(!sale.moveSelection(false));
        QVERIFY(sale.moveSelection(true));
        QCOMPARE(sale.selected(), 1);
        sale.setSelected(0);
        QVERIFY(!sale.moveSelection(true));
        while (!sale.isEmpty()) {
            sale.setSelected(0);
            sale.removeSelected();
        }
        // An empty sale selects -1 and zeroes every total.
        QCOMPARE(sale.selected(), -1);
        QCOMPARE((QStringList{sale.texts().subtotal, sale.texts().vatTotal, sale.texts().discountTotal, sale.texts().grandTotal}),
                 (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    }

    void payment()
    {
        // The total is 50.
        Sale sale;
        enter(sale, 50, 20, 0);
        sale.setPaymentText(Sale::PaymentBox::Card, QStringLiteral("20"));
        // F8 fills cash with what the 20 card share leaves, 30, and the balance becomes 0. Then
        // 100 handed over gives 70 change, and 10 gives none.
        sale.fillCash(); // F8
        QCOMPARE(sale.texts().cash, QStringLiteral("30,00"));
        QCOMPARE(sale.texts().card, QStringLiteral("20,00"));
        QCOMPARE(sale.texts().balance, QStringLiteral("0,00"));
        sale.setPaymentText(Sale::PaymentBox::HandedOver, QStringLiteral("100"));
        sale.recomputePayment(); // Enter in "NAKİT ÖDEME:"
        QCOMPARE(sale.texts().change, QStringLiteral("70,00"));
        QCOMPARE(sale.texts().handedOver, QStringLiteral("100,00"));
        sale.setPaymentText(Sale::PaymentBox::HandedOver, QStringLiteral("10"));
        sale.recomputePayment();
        QCOMPARE(sale.texts().change, QStringLiteral("0,00")); // never a negative change
        sale.setPaymentText(Sale::PaymentBox::Cash, QStringLiteral("5"));
        // F9 puts 50 - 5 into card.
        sale.fillCard(); // F9
        QCOMPARE(sale.texts().card, QStringLiteral("45,00"));
        // A payment field that is not a number stops the recomputation there.
        sale.setPaymentText(Sale::PaymentBox::Cash, QString());
        sale.setPaymentText(Sale::PaymentBox::HandedOver, QStringLiteral("7"));
        sale.recomputePayment();
        QCOMPARE(sale.texts().handedOver, QStringLiteral("7"));

        sale.setCustomerText(&SaleCustomer::ckod, QStringLiteral("120.01.001"));
        sale.setCustomerText(&SaleCustomer::tag, QStringLiteral("1"));
        sale.setCustomerText(&SaleCustomer::unvn, QStringLiteral("Yıldız Gıda"));
        // clear empties the lines, payments, tag and unvn but keeps ckod as it was. The shown
        // title is its second argument.
        sale.clear(QStringLiteral("120.99"), QStringLiteral("Peşin Müşteri"));
        QVERIFY(sale.isEmpty());
        QCOMPARE(sale.customer().ckod, QStringLiteral("120.01.001"));
        QCOMPARE(sale.customer().tag, QString()); // the next sale is no e-document
        QCOMPARE(sale.customer().unvn, QString());
        QCOMPARE(sale.texts().customerTitle, QStringLiteral("Peşin Müşteri"));
        QCOMPARE((QStringList{sale.texts().grandTotal, sale.texts().cash, sale.texts().card, sale.texts().handedOver, sale.texts().change, sale.texts().balance}),
                 (QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    }

    // The change is what was handed over minus what is paid in cash: the
    // cash share when one was set (F8), else the total less the card share.
    void changeOfHandedOverCash_data()
    {
        // The sale totals 374. With no shares, 500 - 374 = 126. A card share of 74 leaves 300 in
        // cash, so 200. A cash share of 300 or 100 is taken as it stands, giving 200 and 400.
        // Handing over 300, or exactly 374, gives no change.
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("handedOver");
        QTest::addColumn<QString>("change");
        QTest::newRow("no shares") << "0" << "0" << "500" << "126,00";
        QTest::newRow("card share only") << "0" << "74" << "500" << "200,00";
        QTest::newRow("cash share set") << "300" << "74" << "500" << "200,00";
        QTest::newRow("cash share below the rest") << "100" << "0" << "500" << "400,00";
        QTest::newRow("too little handed over") << "0" << "0" << "300" << "0,00";
        QTest::newRow("exact") << "0" << "0" << "374" << "0,00";
    }
    void changeOfHandedOverCash()
    {
        QFETCH(QString, cash);
        QFETCH(QString, card);
        QFETCH(QString, handedOver);
        QFETCH(QString, change);
        Sale sale;
        // Each row starts from a fresh sale of one product; the three texts are set and then
        // recomputed once.
        enter(sale, 374, 20, 0);
        sale.setPaymentText(Sale::PaymentBox::Cash, cash);
        sale.setPaymentText(Sale::PaymentBox::Card, card);
        sale.setPaymentText(Sale::PaymentBox::HandedOver, handedOver);
        sale.recomputePayment();
        QCOMPARE(sale.texts().change, change);
    }

    void reducedSaleChange_data()
    {
        // Change is cash less total and may be negative: 10 - 32,40 = -22,40. Cash of 0,99 against
        // 0,50 gives 0,00, not 0,49, and a cash text that is not a number also gives 0,00.
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("change");
        QTest::newRow("change") << "50" << "32,40" << "17,60";
        QTest::newRow("under one") << "0,99" << "0,50" << "0,00";
        QTest::newRow("short of the total") << "10" << "32,40" << "-22,40";
        QTest::newRow("not a number") << "," << "32,40" << "0,00";
    }
    void reducedSaleChange()
    {
        QFETCH(QString, cash);
        QFETCH(QString, total);
        QFETCH(QString, change);
        QCOMPARE(::reducedSaleChange(cash, total), change);
    }

    void keyRouting_data()
    {
        // tab 2 is the third tab. A command of -1 means routeKey returned nothing and the key is
        // left to the field. Among these rows, payment mode routes only Esc, F2 and Ctrl+X.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("paymentMode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("deleteMode");
        QTest::addColumn<int>("command"); // -1: left to the field
        const int none = Qt::NoModifier;
        auto row = [&](const char* name, int key, int mods, bool pay, int tab, bool del, int cmd) {
            QTest::newRow(name) << key << mods << pay << tab << del << cmd;
        };
        row("F2 saves", Qt::Key_F2, none, false, 0, false, int(SalesCommand::ReceiptSave));
        row("F2 with Shift too", Qt::Key_F2, Qt::ShiftModifier, false, 0, false, int(SalesCommand::ReceiptSave));
        row("F2 on tab 3", Qt::Key_F2, none, false, 2, false, -1);
        row("F6 on any tab", Qt::Key_F6, none, false, 2, false, int(SalesCommand::StockSearch));
        row("F7 is the return invoice", Qt::Key_F7, none, false, 0, false, int(SalesCommand::ReturnInvoicePrint));
        row("Ctrl+Y administrator", Qt::Key_Y, Qt::ControlModifier, false, 0, false, int(SalesCommand::Administrator));
        row("Shift+Y types", Qt::Key_Y, Qt::ShiftModifier, false, 0, false, -1);
        row("Ctrl+Shift+Y nothing", Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, false, 0, false, -1);
        row("plain letter", Qt::Key_A, none, false, 0, false, -1);
        row("Ctrl+1", Qt::Key_1, Qt::ControlModifier, false, 0, false, int(SalesCommand::CopyPosFile));
        // The keypad modifier alone leaves the digit to be typed on any tab; together with Ctrl it
        // still copies the POS file.
        row("keypad 1 types", Qt::Key_1, Qt::KeypadModifier, false, 0, false, -1);
        row("keypad 1 types on tab 3", Qt::Key_1, Qt::KeypadModifier, false, 2, false, -1);
        row("Ctrl+keypad 1", Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, false, 0, false,
            int(SalesCommand::CopyPosFile));
        row("main 1 types", Qt::Key_1, none, false, 0, false, -1);
        row("Delete arms in the box", Qt::Key_Delete, none, false, 0, false, -1);
        // Delete is routed only in delete mode; outside it the key goes to the field.
        row("Delete removes", Qt::Key_Delete, none, false, 0, true, int(SalesCommand::DeleteLine));
        row("Esc leaves delete mode", Qt::Key_Escape, none, false, 0, true, int(SalesCommand::LeaveDeleteMode));
        row("Tab to barcode", Qt::Key_Tab, none, false, 0, false, int(SalesCommand::FocusBarcode));
        row("Shift+Tab to barcode", Qt::Key_Backtab, Qt::ShiftModifier, false, 0, false, int(SalesCommand::FocusBarcode));
        row("Ctrl+Tab next sale", Qt::Key_Tab, Qt::ControlModifier, false, 0, false, int(SalesCommand::NextSaleTab));
        row("Ctrl+Shift+Tab previous sale", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, 1, false,
            int(SalesCommand::PreviousSaleTab));
        row("Ctrl+Tab from tab 3", Qt::Key_Tab, Qt::ControlModifier, false, 2, false, int(SalesCommand::NextSaleTab));
        row("pay: Ctrl+Tab nothing", Qt::Key_Tab, Qt::ControlModifier, true, 0, false, -1);
        row("Up", Qt::Key_Up, Qt::ShiftModifier, false, 0, false, int(SalesCommand::SelectUp));
        row("Ctrl+K", Qt::Key_K, Qt::ControlModifier, false, 0, false, int(SalesCommand::CashBook));
        row("Ctrl+T", Qt::Key_T, Qt::ControlModifier, false, 0, false, int(SalesCommand::ForcedReceipt));
        row("Ctrl+P staff", Qt::Key_P, Qt::ControlModifier, false, 0, false, int(SalesCommand::StaffSelection));
        row("Ctrl+P on tab 3", Qt::Key_P, Qt::ControlModifier, false, 2, false, int(SalesCommand::StaffSelection));
        row("Shift+P types", Qt::Key_P, Qt::ShiftModifier, false, 0, false, -1);
        row("pay: Ctrl+P nothing", Qt::Key_P, Qt::ControlModifier, true, 0, false, -1);
        row("Ctrl+X", Qt::Key_X, Qt::ControlModifier, false, 0, false, int(SalesCommand::ConnectRegister));
        row("pay: Esc cancels", Qt::Key_Escape, none, true, 0, false, int(SalesCommand::CancelRegisterReceipt));
        row("pay: F2 cash", Qt::Key_F2, none, true, 0, false, int(SalesCommand::PayCash));
        row("pay: F8 hidden return", Qt::Key_F8, none, true, 0, false, -1);
        row("pay: F9 nothing", Qt::Key_F9, none, true, 0, false, -1);
        row("pay: Delete nothing", Qt::Key_Delete, none, true, 0, true, -1);
        row("pay: Ctrl+Y nothing", Qt::Key_Y, Qt::ControlModifier, true, 0, false, -1);
        row("pay: Ctrl+X connects again", Qt::Key_X, Qt::ControlModifier, true, 0, false, int(SalesCommand::ConnectRegister));
        row("pay: Shift+X nothing", Qt::Key_X, Qt::ShiftModifier, true, 0, false, -1);
    }
    void keyRouting()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, paymentMode);
        QFETCH(int, tab);
        QFETCH(bool, deleteMode);
        QFETCH(int, command);
        KeyContext c;
        c.paymentMode = paymentMode;
        c.tab = tab;
        c.deleteMode = deleteMode;
        const auto routed = routeKey(key, Qt::KeyboardModifiers(modifiers), c);
        // An empty optional is compared as -1.
        QCOMPARE(routed ? int(*routed) : -1, command);
    }

    void openingReceiptNumber_data()
    {
        // The stored number is shown padded to four digits only when its stored day matches the
        // given day. Otherwise, or with no stored values, numbering restarts at 0001; a five-digit
        // number is shown whole.
        QTest::addColumn<QString>("fisnolari");
        QTest::addColumn<QString>("tarih");
        QTest::addColumn<QString>("shown");
        QTest::newRow("today") << "42" << "11.12.2026" << "0042";
        QTest::newRow("yesterday") << "42" << "10.12.2026" << "0001";
        QTest::newRow("five digits") << "10000" << "11.12.2026" << "10000";
        QTest::newRow("missing file") << "" << "" << "0001";
    }
    void openingReceiptNumber()
    {
        QFETCH(QString, fisnolari);
        QFETCH(QString, tarih);
        QFETCH(QString, shown);
        // ParamSettings gets only the stored number and its day. The current day is passed in, so
        // the result does not depend on the clock.
        ParamSettings p;
        p.fisnolari = fisnolari;
        p.fisnolaritarih = tarih;
        QCOMPARE(::openingReceiptNumber(p, QDate(2026, 12, 11)), shown);
    }
};

// Runs without an application object.
QTEST_APPLESS_MAIN(TestSaleModel)
#include "test_sale_model.moc"
