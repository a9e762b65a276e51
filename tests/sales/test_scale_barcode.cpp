// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/program_folder.h"
#include "config/scale_settings.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "sales/product_lookup.h"
#include "sales/sale_model.h"
#include "sales/scale_barcode.h"
#include "shell/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Scale labels read into sale lines: the label layout, the lookup of its
// product code, the quantity it gives, and the till as before when the
// labels are switched off.
class TestScaleBarcode : public QObject {
    Q_OBJECT
private:
    // Checks how scale labels become sale lines: the check digit, the split of a label into
    // prefix, product code, value and check digit under the settings' layout, the lookup of that
    // code, the quantity or price it yields, the refusal of zero weights and unpriced price
    // labels, the rule that weighed lines never merge, and the reading and writing of the settings
    // section. All cases share one program folder under m_dir, laid out once in initTestCase with
    // five products, so every test sees the same rows. Each scan builds a ProductLookup from
    // folder().urunDbs() and settings made by switchedOn, and goes into a fresh Sale.
    QTemporaryDir m_dir;
    // Builds a new ProgramFolder on each call; it only wraps the temporary directory's path, so
    // every call names the same files.
    ProgramFolder folder() const { return ProgramFolder(m_dir.path()); }

    void addProduct(const QString& barkod, const QString& stkod, const QString& name, double price,
                    double discount = 0.0)
    {
        // Inserts one row of fourteen values into the kasa table of the product store; every row
        // gets the unit KG and the same fixed values, and only barcode, stock code, name, price
        // and discount vary.
        LocalDb(folder().urunDbs())
            .run(QStringLiteral("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {barkod, stkod, name, QStringLiteral("KG"), 1, price, 0.0, 0.0, 0.0, 0.0, 0.0, discount,
                  QStringLiteral("30"), QStringLiteral("1")});
    }

    // Only active and priceLabel are set; prefixes and digit counts come from the default
    // constructor. priceLabel chooses whether a label's value is read as a price rather than a
    // weight.
    static ScaleSettings switchedOn(bool priceLabel = false)
    {
        ScaleSettings s;
        s.active = true;
        s.priceLabel = priceLabel;
        return s;
    }

private slots:
    void initTestCase()
    {
        // The folder must be laid out before any product row goes in, since addProduct writes into
        // its product store.
        QVERIFY(layOutProgramFolder(m_dir.path()));
        // Its barcode 00042 is the code a default-layout label carries, so labels beginning
        // 2700042 reach it by barcode.
        addProduct(QStringLiteral("00042"), QStringLiteral("KYM001"), QStringLiteral("Dana Kıyma"), 450.00);
        // Its barcode matches no label, but its stock code 00077 does, so labels with code 00077
        // reach it through the stock code.
        addProduct(QStringLiteral("8690000000901"), QStringLiteral("00077"), QStringLiteral("Açık Beyaz Peynir"), 320.00);
        // A real product barcode that also passes as a default-layout label with code 12345 and
        // value 750.
        addProduct(QStringLiteral("2712345007504"), QStringLiteral("SLT001"), QStringLiteral("Hazır Salata 250 g"), 45.00);
        // Price 0: a price label for it gives no quantity and is refused.
        addProduct(QStringLiteral("00088"), QStringLiteral("FYS001"), QStringLiteral("Fiyatsız Ürün"), 0.0);
        // Discount 20,00, which shows that a weight label takes the discount and a price label
        // does not.
        addProduct(QStringLiteral("00055"), QStringLiteral("IND001"), QStringLiteral("İndirimli Sucuk"), 200.00, 20.00);
    }

    void checkDigit_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("valid");
        QTest::newRow("product barcode") << "8690000000012" << true;
        // The rows agree with the EAN-13 check digit: for 2700042007507 the first twelve digits
        // weighted 1,3,1,3,... sum to 63, and 70 - 63 leaves 7.
        QTest::newRow("weight label") << "2700042007507" << true;
        QTest::newRow("check digit 0") << "2700042000003" << true;
        // One more than the right digit 7, so it must be refused.
        QTest::newRow("wrong check digit") << "2700042007508" << false;
        // Only exactly thirteen digits count, so one digit short or one too many fails.
        QTest::newRow("12 digits") << "270004200750" << false;
        QTest::newRow("14 digits") << "27000420075070" << false;
        QTest::newRow("a letter") << "27000A2007507" << false;
        QTest::newRow("empty") << "" << false;
    }
    void checkDigit()
    {
        QFETCH(QString, barcode);
        QFETCH(bool, valid);
        QCOMPARE(ScaleBarcode::hasValidCheckDigit(barcode), valid);
    }

    // The parts of a label under the settings' layout.
    void labelParts_data()
    {
        QTest::addColumn<QString>("prefixes");
        QTest::addColumn<int>("codeDigits");
        QTest::addColumn<int>("valueDigits");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("value");
        // Prefix 27, code 00042, value 00750 read as 750, check digit 7: 2 + 5 + 5 + 1 = 13
        // digits.
        QTest::newRow("default layout") << "27;28;29" << 5 << 5 << "2700042007507" << true << "00042" << qint64(750);
        QTest::newRow("last prefix") << "27;28;29" << 5 << 5 << "2900042007501" << true << "00042" << qint64(750);
        // 26 is not in the list, so no label is read although the check digit holds.
        QTest::newRow("prefix not listed") << "27;28;29" << 5 << 5 << "2600042007500" << false << "" << qint64(0);
        // The same digits split as 27, 0004, 200750 and 7.
        QTest::newRow("code of 4, value of 6") << "27" << 4 << 6 << "2700042007507" << true << "0004" << qint64(200750);
        // Prefix 2 leaves 7 as the first code digit: 2, 700042, 00750 and 7.
        QTest::newRow("one-digit prefix") << "2" << 6 << 5 << "2700042007507" << true << "700042" << qint64(750);
        // 2 + 4 + 5 + 1 = 12 digits fall short of 13, so no label is read.
        QTest::newRow("layout short of 13") << "27" << 4 << 5 << "2700042007507" << false << "" << qint64(0);
        // The entry 2X is passed over and 27 still matches.
        QTest::newRow("prefix not digits") << "2X;27" << 5 << 5 << "2700042007507" << true << "00042" << qint64(750);
        QTest::newRow("wrong check digit") << "27" << 5 << 5 << "2700042007508" << false << "" << qint64(0);
    }
    void labelParts()
    {
        QFETCH(QString, prefixes);
        QFETCH(int, codeDigits);
        QFETCH(int, valueDigits);
        QFETCH(QString, barcode);
        QFETCH(bool, read);
        ScaleSettings s = switchedOn();
        // The prefixes are split on ';', the form the settings file stores them in.
        s.prefixes = prefixes.split(u';');
        s.codeDigits = codeDigits;
        s.valueDigits = valueDigits;
        // parse gives an empty optional when the barcode is not a label under these settings.
        const auto label = ScaleBarcode::parse(barcode, s);
        QCOMPARE(label.has_value(), read);
        if (read) {
            QTEST(label->productCode(), "code");
            QTEST(label->value(), "value");
        }
        // With the labels switched off, even a barcode that just parsed must not be read.
        s.active = false;
        QVERIFY(!ScaleBarcode::parse(barcode, s));
    }

    // A scan on an empty sale and the line it leaves.
    void scannedLines_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("priceLabel");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stockCode");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("total"); // the line total after discount, and the sale's grand total
        QTest::addColumn<bool>("refused");
        // The kind column holds EntryOutcome values as plain ints so the rows can carry them.
        const int added = EntryOutcome::Added;
        const int notFound = EntryOutcome::NotFound;
        // Code 00042 is a barcode; the value 750 becomes a quantity of 0,750, and 0,750 × 450,00 =
        // 337,50.
        QTest::newRow("weight, code as barcode") << true << false << "2700042007507" << added << "KYM001" << "0,750"
                                                 << "337,50" << "337,50" << false;
        // Code 00077 is no product's barcode but is the stock code of the 320,00 product; 01500
        // gives 1,500, and 1,500 × 320,00 = 480,00.
        QTest::newRow("weight, code as stock code") << true << false << "2700077015003" << added << "00077"
                                                    << "1,500" << "480,00" << "480,00" << false;
        // 0,500 × 200,00 = 100,00 is the amount; the line total and grand total come to 90,00 once
        // the product's discount is taken off.
        QTest::newRow("weight, discounted product") << true << false << "2700055005002" << added << "IND001"
                                                    << "0,500" << "100,00" << "90,00" << false;
        // On a price label the value is a price: 01600 is 16,00, and 16,00 / 320,00 = 0,050.
        QTest::newRow("price label, round") << true << true << "2800077016007" << added << "00077" << "0,050"
                                            << "16,00" << "16,00" << false;
        // A price label charges its price; the quantity says about how much, to the gram.
        QTest::newRow("price label, more decimals") << true << true << "2800077012344" << added << "00077"
                                                    << "0,039" << "12,34" << "12,34" << false;
        // 180,00 / 200,00 = 0,900, and the total stays 180,00, so no discount comes off a price
        // label.
        QTest::newRow("price label, discounted product") << true << true << "2800055180003" << added << "IND001"
                                                         << "0,900" << "180,00" << "180,00" << false;
        // 0,01 / 320,00 would round to 0,000, yet the line shows 0,001 and charges 0,01.
        QTest::newRow("price label of 0,01") << true << true << "2800077000013" << added << "00077" << "0,001"
                                             << "0,01" << "0,01" << false;
        // A bad check digit leaves the barcode unread: not found, but not a refusal.
        QTest::newRow("wrong check digit") << true << false << "2700042007508" << notFound << "" << "" << "" << ""
                                           << false;
        // Code 99999 matches neither a barcode nor a stock code.
        QTest::newRow("unknown product") << true << false << "2799999005001" << notFound << "" << "" << "" << ""
                                         << false;
        // This barcode also reads as a label with code 12345, which matches nothing, while the
        // product that has it as its own barcode gets a plain line of 1.
        QTest::newRow("real barcode starting with 27") << true << false << "2712345007504" << added << "SLT001"
                                                       << "1" << "45,00" << "45,00" << false;
        // A label weighing nothing is refused rather than adding a zero line.
        QTest::newRow("weight 0") << true << false << "2700042000003" << notFound << "" << "" << "" << "" << true;
        // The product's price 0 leaves no quantity to derive from 12,34, so the scan is refused.
        QTest::newRow("price label without a price") << true << true << "2800088012340" << notFound << "" << ""
                                                      << "" << "" << true;
        // Switched off, the label is an ordinary barcode that no product has.
        QTest::newRow("switched off: weight label unknown") << false << false << "2700042007507" << notFound << ""
                                                            << "" << "" << "" << false;
        // Switched off, the same real barcode still finds its product.
        QTest::newRow("switched off: real barcode") << false << false << "2712345007504" << added << "SLT001"
                                                    << "1" << "45,00" << "45,00" << false;
    }
    void scannedLines()
    {
        QFETCH(bool, active);
        QFETCH(bool, priceLabel);
        QFETCH(QString, barcode);
        QFETCH(int, kind);
        QFETCH(bool, refused);
        ScaleSettings s = switchedOn(priceLabel);
        // switchedOn sets active to true; the row's value overrides it here.
        s.active = active;
        Sale sale;
        const EntryOutcome outcome = ProductLookup(folder().urunDbs(), QStringLiteral("Genel"), s)
                                         .enterBarcode(sale, barcode);
        QCOMPARE(static_cast<int>(outcome.kind), kind);
        QCOMPARE(outcome.refused, refused);
        // For anything but Added the sale must stay empty, with a grand total of 0,00.
        if (kind != EntryOutcome::Added) {
            QCOMPARE(sale.rowCount(), 0);
            QCOMPARE(sale.texts().grandTotal, QStringLiteral("0,00"));
            return;
        }
        QCOMPARE(sale.rowCount(), 1);
        // The new line becomes the selected one.
        QCOMPARE(sale.selected(), 0);
        QTEST(sale.cell(0, ColStockCode), "stockCode");
        QTEST(sale.cell(0, ColQuantity), "quantity");
        QTEST(sale.cell(0, ColAmount), "amount");
        QTEST(sale.cell(0, ColLineTotal), "total");
        // With a single line the grand total equals the line total, so both read the same column.
        QTEST(sale.texts().grandTotal, "total");
        QCOMPARE(sale.cell(0, ColLineNo), QStringLiteral("1"));
    }

    // A weighed line stands alone: a second label, a scan of the product's
    // own barcode and its stock code each leave it as it is.
    void weighedLinesAreNeverMerged()
    {
        Sale sale;
        const ProductLookup lookup(folder().urunDbs(), QStringLiteral("Genel"), switchedOn());
        // Plain scan of the product's barcode: a line with quantity 1.
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("00042")).kind, EntryOutcome::Added);
        // Each label adds a line of its own, even the second identical one below.
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("2700042007507")).kind, EntryOutcome::Added);
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("2700042007507")).kind, EntryOutcome::Added);
        // The plain scan merges into the first, plain line and not into a weighed one, so its
        // quantity goes to 2.
        QCOMPARE(lookup.enterBarcode(sale, QStringLiteral("00042")).kind, EntryOutcome::Merged);
        // The stock code merges into that same plain line as well, making 3.
        QCOMPARE(lookup.enterStockCode(sale, QStringLiteral("KYM001")).kind, EntryOutcome::Merged);
        QCOMPARE(sale.rowCount(), 3);
        QCOMPARE(sale.cell(0, ColQuantity), QStringLiteral("3"));
        QCOMPARE(sale.cell(1, ColQuantity), QStringLiteral("0,750"));
        QCOMPARE(sale.cell(2, ColQuantity), QStringLiteral("0,750"));
        // 3 × 450,00 + 2 × 337,50 = 1.350,00 + 675,00 = 2.025,00.
        QCOMPARE(sale.texts().grandTotal, QStringLiteral("2.025,00"));

        // A weighed line first: the plain scan still makes a line of its own.
        Sale second;
        QCOMPARE(lookup.enterBarcode(second, QStringLiteral("2700042007507")).kind, EntryOutcome::Added);
        // With only a weighed line present, the stock code has nothing to merge into.
        QCOMPARE(lookup.enterStockCode(second, QStringLiteral("KYM001")).kind, EntryOutcome::Added);
        QCOMPARE(second.rowCount(), 2);
        QCOMPARE(second.cell(0, ColQuantity), QStringLiteral("0,750"));
        QCOMPARE(second.cell(1, ColQuantity), QStringLiteral("1"));
    }

    // kur writes the section switched off with its defaults; a settings
    // save that changed nothing leaves the file byte for byte.
    void settingsSection()
    {
        // The param file of the folder laid out in initTestCase.
        const QString path = folder().paramTkm();
        QCOMPARE(Ini::readKey(QStringLiteral("terazi"), QStringLiteral("aktif"), path), QStringLiteral("0"));
        QCOMPARE(Ini::readKey(QStringLiteral("terazi"), QStringLiteral("onekler"), path), QStringLiteral("27;28;29"));
        QCOMPARE(Ini::readKey(QStringLiteral("terazi"), QStringLiteral("deger"), path), QStringLiteral("agirlik"));
        // read turns aktif 0 into active false and deger agirlik into priceLabel false.
        const ScaleSettings read = ScaleSettings::read(path);
        QVERIFY(!read.active);
        QCOMPARE(read.prefixes, (QStringList{QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29")}));
        QCOMPARE(read.codeDigits, 5);
        QCOMPARE(read.valueDigits, 5);
        QVERIFY(!read.priceLabel);

        QTemporaryDir dir;
        const QString bare = dir.filePath(QStringLiteral("param.tkm"));
        // A param file with no terazi section at all.
        QVERIFY(Ini::writeKey(QStringLiteral("param"), QStringLiteral("kasa"), QStringLiteral("001"), bare));
        QFile f(bare);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // With the section missing, read still gives settings, switched off.
        const ScaleSettings missing = ScaleSettings::read(bare);
        QVERIFY(!missing.active);
        // Writing unchanged settings over themselves must leave every byte as it was, which the
        // next read compares.
        QVERIFY(ScaleSettings::writeChanges(missing, missing, bare));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        ScaleSettings changed = missing;
        changed.active = true;
        changed.priceLabel = true;
        // Only fields that differ between the old and new settings are written: aktif and deger
        // appear, kodboy stays absent.
        QVERIFY(ScaleSettings::writeChanges(missing, changed, bare));
        QCOMPARE(Ini::readKey(QStringLiteral("terazi"), QStringLiteral("aktif"), bare), QStringLiteral("1"));
        QCOMPARE(Ini::readKey(QStringLiteral("terazi"), QStringLiteral("deger"), bare), QStringLiteral("fiyat"));
        QCOMPARE(Ini::readKey(QStringLiteral("terazi"), QStringLiteral("kodboy"), bare), QString());
        const ScaleSettings back = ScaleSettings::read(bare);
        QVERIFY(back.active);
        QVERIFY(back.priceLabel);
        // With kodboy absent, read falls back to 5 code digits.
        QCOMPARE(back.codeDigits, 5);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestScaleBarcode)
#include "test_scale_barcode.moc"
