// SPDX-License-Identifier: GPL-3.0-or-later
// Random sales, and what each road makes of them: the screen's totals, the
// movement block, the register's line messages, the invoices and the POS
// file must agree to the kuruş. More cases: KASAPRO_PROPERTY_RUNS=5000.
#include "config/localdb.h"
#include "config/program_folder.h"
#include "config/scale_settings.h"
#include "invoice/invoice_page_sets.h"
#include "records/movement_file.h"
#include "records/pos_export.h"
#include "register/bridge_protocol.h"
#include "register/sent_receipt_journal.h"
#include "sales/product_lookup.h"
#include "sales/sale_model.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "support/laid_out_folder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <rapidcheck.h>

#include <cstdlib>
#include <ostream>

namespace {

// How a product reaches the sale.
enum class Entry { Scanned, TypedQuantity, WeightLabel, PriceLabel };

// One product of a generated sale: the stored price, rate and per-unit discount that storeProducts
// writes, and how ringUp enters it. genItem keeps only the value that matches the entry and drops
// the other generated values.
struct Item {
    qint64 priceUnits = 0;    // ten-thousandths of a lira: up to four decimals
    int rate = 0;             // 0, 1, 10 or 20
    qint64 discountUnits = 0; // per unit, ten-thousandths, below the price
    Entry entry = Entry::Scanned;
    int scans = 1;            // Scanned: the same barcode this many times
    int value = 0;            // TypedQuantity: thousandths; WeightLabel: grams; PriceLabel: kuruş
};

// A generated sale. isReturn selects the movement file's return block instead of its sale block,
// and it is the flag written to the receipt journal and read back from it.
struct RandomSale {
    std::vector<Item> items;
    bool isReturn = false;
};

// Names an entry road for showValue. The trailing return is reached only by a value outside the
// four enumerators.
const char* entryName(Entry e)
{
    switch (e) {
    case Entry::Scanned: return "scanned";
    case Entry::TypedQuantity: return "F3 quantity (thousandths)";
    case Entry::WeightLabel: return "weight label (g)";
    case Entry::PriceLabel: return "price label (kuruş)";
    }
    return "";
}

// Rapidcheck finds this overload by argument-dependent lookup and uses it to print a failing sale.
// Prices and discounts are ten-thousandths of a lira, so they are divided by 10000 before
// formatting: 12345 units prints as 1.2345 lira in Num::amount's layout. A scanned item shows its
// scan count; any other item shows its value.
void showValue(const RandomSale& sale, std::ostream& os)
{
    os << (sale.isReturn ? "return" : "sale") << " of " << sale.items.size() << " products:\n";
    for (const Item& i : sale.items) {
        os << "  price " << qPrintable(Num::amount(static_cast<double>(i.priceUnits) / 10000.0)) << " VAT " << i.rate
           << " discount " << qPrintable(Num::amount(static_cast<double>(i.discountUnits) / 10000.0)) << ", "
           << entryName(i.entry) << ' ' << (i.entry == Entry::Scanned ? i.scans : i.value) << '\n';
    }
}

// Draws every input at once and keeps what the entry needs. Half the time the price is cut to
// whole kuruş of 100 units each: 123456 becomes 123400, and 57 becomes 0 and is raised to 100. The
// discount share is zero with weight 3 against 1, else a whole percent. Rapidcheck's inRange
// leaves out its upper bound, so shares run from 1 to 59 and scans from 1 to 4. Integer division
// keeps the discount below the price: 123400 at 25 percent gives 30850.
rc::Gen<Item> genItem()
{
    return rc::gen::apply(
        [](qint64 price, bool toKurus, int rate, int discountShare, Entry entry, int scans, int thousandths, int grams,
           int labelKurus) {
            Item i;
            i.priceUnits = toKurus ? std::max<qint64>(100, price / 100 * 100) : price;
            i.rate = rate;
            i.discountUnits = i.priceUnits * discountShare / 100;
            i.entry = entry;
            i.scans = scans;
            i.value = entry == Entry::TypedQuantity ? thousandths : entry == Entry::WeightLabel ? grams : labelKurus;
            return i;
        },
        rc::gen::inRange<qint64>(1, 20'000'000), rc::gen::arbitrary<bool>(), rc::gen::element(0, 1, 10, 20),
        rc::gen::weightedOneOf<int>({{3, rc::gen::just(0)}, {1, rc::gen::inRange(1, 60)}}),
        rc::gen::element(Entry::Scanned, Entry::TypedQuantity, Entry::WeightLabel, Entry::PriceLabel),
        rc::gen::inRange(1, 5), rc::gen::inRange(1, 25'000), rc::gen::inRange(1, 99'999), rc::gen::inRange(1, 99'999));
}

// The generation size is fixed at 12, which bounds how many items the vector gets. nonEmpty
// ensures at least one item, and the return flag is drawn on its own.
rc::Gen<RandomSale> genSale()
{
    return rc::gen::apply(
        [](std::vector<Item> items, bool isReturn) { return RandomSale{std::move(items), isReturn}; },
        rc::gen::resize(12, rc::gen::nonEmpty(rc::gen::container<std::vector<Item>>(genItem()))),
        rc::gen::arbitrary<bool>());
}

// The product code of item i, as a scale label carries it and as its stock code.
QString codeOf(size_t i)
{
    // Item i's code is 10000 + i, so item 3 is "10003": five digits for any sale this test builds.
    // Scale labels need exactly five code digits, and storeProducts writes the same text as the
    // stock code, so a label finds its product.
    return QString::number(10000 + i);
}

// A label of `prefix`, the code, five digits of value and its check digit.
QString labelBarcode(const QString& prefix, const QString& code, int value)
{
    // Two prefix digits, five code digits and the value padded to five ("750" becomes "00750")
    // make twelve digits. The check digit weighs the digits alternately 1 and 3 from the left and
    // tops the sum up to a multiple of ten: a sum of 57 gives 3, and a sum of 60 gives 0 through
    // the outer % 10.
    const QString twelve = prefix + code + QString::number(value).rightJustified(5, u'0');
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    return twelve + QString::number((10 - sum % 10) % 10);
}

Money money(const QString& text)
{
    // A text that does not parse fails the property here instead of being counted as some default
    // amount.
    const std::optional<Money> m = Money::parse(text);
    RC_ASSERT(m.has_value());
    return *m;
}

// A text that is an amount in kuruş exactly as Money writes it.
bool inKurus(const QString& text)
{
    // Passes only when Money writes the parsed value back as exactly the same text. A text with
    // more decimals, or another layout than Money's own, fails even when its value is right.
    const std::optional<Money> m = Money::parse(text);
    return m && m->text() == text;
}

// Base and VAT of the breakdown, each summed over all its rates.
struct Breakdown {
    Money base, vat;
};

// "%18 Matrah 200,00 KDV 36,00" lines, summed.
Breakdown readBreakdown(const QString& text)
{
    // The pattern is compiled once and serves every run. Each non-empty CRLF line must match, and
    // both of its amounts must be in kuruş. Lines for two rates, such as base 100,00 with VAT
    // 10,00 and base 200,00 with VAT 40,00, sum to base 300,00 and VAT 50,00.
    static const QRegularExpression line(QStringLiteral("^%(\\d+) Matrah (\\S+) KDV (\\S+)$"));
    Breakdown sum;
    for (const QString& l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        RC_ASSERT(m.hasMatch());
        RC_ASSERT(inKurus(m.captured(2)));
        RC_ASSERT(inKurus(m.captured(3)));
        sum.base += money(m.captured(2));
        sum.vat += money(m.captured(3));
    }
    return sum;
}

// Uses a fixed document number and timestamp, so two sales with equal lines give comparable
// records. The property fails unless the build succeeds and yields exactly one page set; that
// set's records are returned.
QList<InvoiceRecord> invoiceRecords(const Sale& sale, InvoiceKind kind, bool pricesWithVat)
{
    QList<InvoicePageSet> sets;
    QString error;
    const InvoiceSource source = InvoiceSource::fromSale(sale, QStringLiteral("A000000001"), QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    RC_ASSERT(InvoicePageSets::build(source, kind, pricesWithVat, 1000, &sets, &error));
    RC_ASSERT(sets.size() == 1);
    return sets.first();
}

} // namespace

// Each property run replaces the store's products with the generated ones, rings them up into a
// fresh Sale, and then reads every output from that one Sale.
class TestSaleAgreement : public QObject {
    Q_OBJECT
private:
    // Laid out once in initTestCase and shared by every run of both properties, together with the
    // product store that urun points at.
    QTemporaryDir m_dir;
    QString urun() const { return ProgramFolder(m_dir.path()).urunDbs(); }

    // Works in one transaction and first empties the kasa table, so each run sees only its own
    // products. Item i gets barcode "869" plus i padded to ten digits (item 2: 8690000000002) and
    // stock code codeOf(i). The five level prices are zero, and price and discount go in as lira,
    // units divided by 10000. Disk syncing is turned off because the store is discarded with the
    // temporary folder.
    void storeProducts(const RandomSale& sale) const
    {
        LocalDb db(urun());
        RC_ASSERT(!db.run(QStringLiteral("PRAGMA synchronous=OFF")).failed()); // a scratch store
        RC_ASSERT(!db.run(QStringLiteral("BEGIN")).failed());
        RC_ASSERT(!db.run(QStringLiteral("DELETE FROM kasa")).failed());
        for (size_t i = 0; i < sale.items.size(); ++i) {
            const Item& item = sale.items[i];
            RC_ASSERT(!db.run(QStringLiteral("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                              {QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')), codeOf(i),
                               QStringLiteral("Urun %1").arg(i), QStringLiteral("KG"), item.rate,
                               static_cast<double>(item.priceUnits) / 10000.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                               static_cast<double>(item.discountUnits) / 10000.0, QStringLiteral("1"),
                               QStringLiteral("1")})
                           .failed());
        }
        RC_ASSERT(!db.run(QStringLiteral("COMMIT")).failed());
    }

    // The sale rung up as a cashier would: scans, F3, scale labels.
    void ringUp(const RandomSale& generated, Sale& sale) const
    {
        // Both lookups read the same store at price level Genel. Only byPrice treats scale labels
        // as price labels, so prefix-28 labels go through it and every other entry goes through
        // byWeight.
        ScaleSettings weights;
        weights.active = true;
        ScaleSettings prices = weights;
        prices.priceLabel = true;
        const ProductLookup byWeight(urun(), QStringLiteral("Genel"), weights);
        const ProductLookup byPrice(urun(), QStringLiteral("Genel"), prices);
        for (size_t i = 0; i < generated.items.size(); ++i) {
            const Item& item = generated.items[i];
            // Must be built exactly as storeProducts builds it, or the scan would find nothing.
            const QString barcode = QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'));
            switch (item.entry) {
            case Entry::Scanned:
                // Repeated scans of one barcode must merge into one line; the row-count check at
                // the end relies on this.
                for (int n = 0; n < item.scans; ++n)
                    RC_ASSERT(byWeight.enterBarcode(sale, barcode).found);
                break;
            case Entry::TypedQuantity: {
                const EntryOutcome out = byWeight.enterBarcode(sale, barcode);
                RC_ASSERT(out.found);
                // The new line is selected so that setQuantity changes it. The value is in
                // thousandths, so 750 becomes 0.75.
                sale.setSelected(out.row);
                sale.setQuantity(Num::fixed(item.value / 1000.0, 1, 3));
                break;
            }
            case Entry::WeightLabel:
                // A prefix-27 label carries the item's code and its weight in grams.
                RC_ASSERT(byWeight.enterBarcode(sale, labelBarcode(QStringLiteral("27"), codeOf(i), item.value)).found);
                break;
            case Entry::PriceLabel: {
                const EntryOutcome out =
                    byPrice.enterBarcode(sale, labelBarcode(QStringLiteral("28"), codeOf(i), item.value));
                RC_ASSERT(out.found);
                // A price label charges exactly its price.
                RC_ASSERT(money(sale.cell(out.row, ColLineTotal)) == Money::fromKurus(item.value));
                break;
            }
            }
        }
        // Each item has its own barcode and code, and repeated scans merge, so exactly one line
        // per item is expected.
        RC_ASSERT(sale.rowCount() == static_cast<int>(generated.items.size()));
    }

private slots:
    // KASAPRO_PROPERTY_RUNS becomes RC_PARAMS max_success only when RC_PARAMS is unset, so an
    // explicit RC_PARAMS wins. It is set here, before any rc::check runs.
    void initTestCase()
    {
        QVERIFY(layOutProgramFolder(m_dir.path()));
        const QByteArray runs = qgetenv("KASAPRO_PROPERTY_RUNS");
        if (!runs.isEmpty() && qgetenv("RC_PARAMS").isEmpty())
            qputenv("RC_PARAMS", "max_success=" + runs);
    }

    void everyRoadAgreesToTheKurus()
    {
        // rc::check prints a failing case and returns false; the QVERIFY below turns that into a
        // test failure.
        const bool held = rc::check("a sale's amounts agree on every road", [this] {
            const RandomSale generated = *genSale();
            storeProducts(generated);
            Sale sale;
            ringUp(generated, sale);
            sale.fillCard(); // paid by card: the POS file carries the amount
            for (int r = 0; r < sale.rowCount(); ++r) {
                // RC_LOG output appears only with a failing case, so each line's arithmetic is
                // there to read.
                RC_LOG() << qPrintable(sale.cell(r, ColUnitPrice)) << " x " << qPrintable(sale.cell(r, ColQuantity))
                         << " = " << qPrintable(sale.cell(r, ColAmount)) << " - " << qPrintable(sale.cell(r, ColDiscountTotal))
                         << " = " << qPrintable(sale.cell(r, ColLineTotal)) << " (VAT " << qPrintable(sale.cell(r, ColVat))
                         << ")\n";
            }
            RC_LOG() << "GENEL TOPLAM " << qPrintable(sale.texts().grandTotal) << '\n';

            // Every line amount is in kuruş, and the grand total is their sum.
            Money sumOfLines;
            // Each line must be in kuruş on its own, not merely in total, and its line total must
            // be exactly amount minus discount total.
            for (const SaleLine& l : sale.lines()) {
                RC_ASSERT(inKurus(l[ColAmount]));
                RC_ASSERT(inKurus(l[ColDiscountTotal]));
                RC_ASSERT(inKurus(l[ColLineTotal]));
                RC_ASSERT(money(l[ColLineTotal]) == money(l[ColAmount]) - money(l[ColDiscountTotal]));
                sumOfLines += money(l[ColLineTotal]);
            }
            const Money grandTotal = money(sale.texts().grandTotal);
            // Compared as kuruş counts rather than as texts.
            RC_ASSERT(sumOfLines.kurus() == grandTotal.kurus());

            // The movement block: 03-TOP is the grand total, each 02-SAT amount its line's.
            const MovementFile::SaleRecord recorded = MovementFile::fromSale(
                sale, QStringLiteral("0001"), QString(), QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
            const QString block = QString::fromLatin1(generated.isReturn ? MovementFile::returnBlock(recorded)
                                                                         : MovementFile::saleBlock(recorded));
            int line = 0;
            // The 02-SAT lines come in row order, so line counts rows as they are met. The last
            // twelve characters hold the amount, right-aligned, and must equal the screen's text,
            // not merely its value.
            for (const QString& l : block.split(QStringLiteral("\r\n"))) {
                if (l.startsWith(QStringLiteral("02-SAT-")))
                    RC_ASSERT(l.right(12).trimmed() == sale.cell(line++, ColLineTotal));
                // The total follows the seven-character "03-TOP-" tag.
                if (l.startsWith(QStringLiteral("03-TOP-")))
                    RC_ASSERT(money(l.mid(7).trimmed()).kurus() == grandTotal.kurus());
            }
            // Exactly one 02-SAT line is expected for each sale row.
            RC_ASSERT(line == sale.rowCount());

            // The register is sent line amounts that add up to the grand total.
            Money sent;
            for (const SaleLine& l : sale.lines())
                sent += money(BridgeProtocol::saleLine(l).split(u'|').value(7));
            RC_ASSERT(sent.kurus() == grandTotal.kurus());

            // The POS file's card amount is the block's total.
            QByteArray pos;
            RC_ASSERT(PosExport::build(sale.lines(), QStringLiteral("kredi"), QStringLiteral("1"), sale.texts().card, &pos,
                                       nullptr));
            // The card amount is the first ';' field after the "KREDI;1;;;;" run. It uses a
            // decimal point, which is turned into a comma for Money::parse.
            const QString card = QString::fromLatin1(pos).section(QStringLiteral("KREDI;1;;;;"), 1).section(u';', 0, 0);
            RC_ASSERT(money(QString(card).replace(u'.', u',')).kurus() == grandTotal.kurus());

            // Invoices: lines add up to the subtotal (to the grand total where
            // they carry VAT), the breakdown to the VAT, both to the grand total.
            const struct {
                InvoiceKind kind;
                bool withVat;
                const char* name;
            } invoices[] = {{InvoiceKind::Sales, true, "Kdv Dahil"},
                            {InvoiceKind::Sales, false, "Kdv Hariç"},
                            {InvoiceKind::Return, true, "return"}};
            for (const auto& invoice : invoices) {
                RC_LOG() << invoice.name << " invoice\n";
                const QList<InvoiceRecord> records = invoiceRecords(sale, invoice.kind, invoice.withVat);
                Money printedLines;
                for (const InvoiceRecord& r : records) {
                    RC_ASSERT(inKurus(r[FieldAmount]));
                    RC_ASSERT(inKurus(r[FieldNet]));
                    printedLines += money(r[FieldNet]);
                }
                const InvoiceRecord& last = records.last();
                // The totals sit on the last record only.
                for (int field : {FieldRunningTotal, FieldDiscountTotal, FieldVatTotal, FieldGrandTotal})
                    RC_ASSERT(inKurus(last[field]));
                const Money subtotal = money(last[FieldRunningTotal]), vat = money(last[FieldVatTotal]),
                            printedTotal = money(last[FieldGrandTotal]);
                RC_ASSERT(printedTotal.kurus() == grandTotal.kurus());
                // With VAT-inclusive prices the printed line nets add up to the grand total;
                // without VAT they add up to the subtotal.
                RC_ASSERT(printedLines.kurus() == (invoice.withVat ? printedTotal : subtotal).kurus());
                // Subtotal plus VAT must give the printed grand total to the kuruş.
                RC_ASSERT((subtotal + vat).kurus() == printedTotal.kurus());
                const Breakdown breakdown = readBreakdown(last[FieldVatBreakdown]);
                RC_ASSERT(breakdown.vat.kurus() == vat.kurus());
            }
        });
        QVERIFY(held);
    }

    // A sale sent to the register comes back from its crash journal equal,
    // field for field: the restored sale prints the same line amounts.
    void journalGivesBackTheSaleAsSent()
    {
        // One file in the temporary folder, overwritten by every run and removed once the property
        // is done.
        const QString journal = m_dir.filePath(QStringLiteral("okcbekleyen.json"));
        const bool held = rc::check("the journal gives back the sale sent", [&] {
            const RandomSale generated = *genSale();
            storeProducts(generated);
            Sale sale;
            ringUp(generated, sale);
            // Built from the rung-up sale's lines, grand total, payment texts and customer. The
            // two literal texts are not checked afterwards.
            RegisterSale sent{sale.lines(), sale.texts().grandTotal, QStringLiteral("KASA:0010001"), QStringLiteral("0001"),
                              QString(), sale.texts().cash, sale.texts().card, sale.customer()};
            // Written through one journal object and read back through a new one on the same path.
            // The entry must carry the return flag, the grand total and every line unchanged.
            RC_ASSERT(SentReceiptJournal(journal).write(sent, generated.isReturn));
            const std::optional<SentReceiptJournal::Entry> back = SentReceiptJournal(journal).read();
            RC_ASSERT(back.has_value());
            RC_ASSERT(back->asReturn == generated.isReturn);
            RC_ASSERT(back->sale.grandTotal == sent.grandTotal);
            RC_ASSERT(back->sale.lines.size() == sent.lines.size());
            Sale restored;
            for (qsizetype i = 0; i < sent.lines.size(); ++i) {
                const SaleLine& a = sent.lines.at(i);
                const SaleLine& b = back->sale.lines.at(i);
                RC_ASSERT(a.cells == b.cells);
                RC_ASSERT(a.weighed == b.weighed);
                RC_ASSERT(a.priceLabel == b.priceLabel);
                // Each line is appended as read, and totals are computed once after all lines are
                // in. They must give the same grand total text as the rung-up sale.
                restored.appendLine(b);
            }
            restored.computeTotals();
            RC_ASSERT(restored.texts().grandTotal == sale.texts().grandTotal);
            // The invoice of the restored sale prints what the sent one would.
            const QList<InvoiceRecord> before = invoiceRecords(sale, InvoiceKind::Sales, true);
            const QList<InvoiceRecord> after = invoiceRecords(restored, InvoiceKind::Sales, true);
            RC_ASSERT(before.size() == after.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                RC_ASSERT(before.at(i)[FieldAmount] == after.at(i)[FieldAmount]);
                RC_ASSERT(before.at(i)[FieldNet] == after.at(i)[FieldNet]);
            }
        });
        // Removed whether or not the property held, before QVERIFY can end the slot.
        QFile::remove(journal);
        QVERIFY(held);
    }
};

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSaleAgreement)
#include "test_sale_agreement.moc"
