// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_sales.h"

#include "demo_data.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/textcodec.h"

namespace {

// Twenty-six lines; the loop in demoSale cycles through the demo products, so this count holds
// however few products there are, as long as there is at least one.
constexpr int kDemoLines = 26;

// Builds one sale line from plain values. The amount is price × quantity, the per-unit discount is
// the line discount spread over the quantity, and the line total is the amount less the discount.
// For example, price 10, quantity 3 and discount 6 give amount 30, unit discount 2 and line total
// 24.
SaleLine line(int number, const QString& barcode, const QString& code, const QString& name, const QString& rate,
              const QString& unit, double price, double quantity, double discount)
{
    SaleLine l;
    l[ColLineNo] = QString::number(number);
    l[ColBarcode] = barcode;
    l[ColStockCode] = code;
    l[ColName] = name;
    l[ColVat] = rate;
    l[ColUnit] = unit;
    l[ColUnitPrice] = Num::amount(price);
    l[ColQuantity] = Num::plain(quantity);
    const double amount = price * quantity;
    l[ColAmount] = Num::money(amount);
    // A zero or negative quantity shows no per-unit discount instead of dividing by it.
    l[ColDiscount] = Num::amount(quantity > 0 ? discount / quantity : 0);
    l[ColDiscountTotal] = Num::money(discount);
    l[ColLineTotal] = Num::money(amount - discount);
    return l;
}

// The four total labels of a sale of these lines, as the sales window shows them.
void fillTotals(InvoiceSource& s)
{
    // The totals come from a Sale filled with the same lines, so their texts and rounding match
    // what the sales window computes.
    Sale tab;
    for (const SaleLine& l : std::as_const(s.lines))
        tab.appendLine(l);
    tab.computeTotals();
    s.subtotal = tab.texts().subtotal;
    s.discountTotal = tab.texts().discountTotal;
    s.vatTotal = tab.texts().vatTotal;
    s.grandTotal = tab.texts().grandTotal;
}

// The block records a line's total and discount, so its amount is their
// sum; where that is not quantity × price (a price label's line) the line
// keeps the recorded amount, as the sale it was recorded from did.
void keepRecordedAmount(SaleLine& l)
{
    // If either recorded text does not parse as money, the line is left as line() built it.
    // Example: total 90 and discount 10 give amount 100; with unit price 12 and quantity 8, the
    // product is 96, which differs, so priceLabel is set.
    const std::optional<Money> total = Money::parse(l[ColLineTotal]);
    const std::optional<Money> discount = Money::parse(l[ColDiscountTotal]);
    if (!total || !discount)
        return;
    const Money amount = *total + *discount;
    l[ColAmount] = amount.text();
    l.priceLabel = Money::times(l[ColUnitPrice], l[ColQuantity]) != amount;
}

// A fixed-width field of a "02-SAT-" line, as the movement file wrote it.
QString cut(const QString& text, int from, int width)
{
    // A field that runs past the end of the text comes back shorter or empty rather than failing;
    // trimming removes the fixed-width padding.
    return text.mid(from, width).trimmed();
}

} // namespace

namespace SampleSales {

QString sampleNumber()
{
    return QStringLiteral("ÖRNEK00042");
}

InvoiceSource demoSale(const QDateTime& printedAt)
{
    InvoiceSource s;
    const QList<DemoProduct>& products = demoProducts();
    // The products wrap by index, and the quantity cycles 1, 2, 3. The discount is passed as
    // p.indirm × quantity, so line() divides it back to p.indirm per unit.
    for (int i = 0; i < kDemoLines && !products.isEmpty(); ++i) {
        const DemoProduct& p = products.at(i % products.size());
        const double quantity = 1 + i % 3;
        s.lines << line(i + 1, QString::fromUtf8(p.barkod), QString::fromUtf8(p.stkod), QString::fromUtf8(p.cinsi),
                        QString::number(p.kdv), QString::fromUtf8(p.birim), p.brfiyat, quantity, p.indirm * quantity);
    }
    fillTotals(s);
    // Takes the second demo customer, so the demo list must hold at least two.
    const DemoCustomer& c = demoCustomers().at(1);
    s.customer = {QString::fromUtf8(c.kod), QString(),
                  QString::fromUtf8(c.unvan), QString::fromUtf8(c.yet),
                  QString::fromUtf8(c.tel),   QString::fromUtf8(c.vno),
                  QString::fromUtf8(c.vd),    QString::fromUtf8(c.sehir),
                  QString::fromUtf8(c.adres)};
    s.number = sampleNumber();
    s.printedAt = printedAt;
    return s;
}

QList<RecordedSale> readMovementFile(const QByteArray& bytes)
{
    QList<RecordedSale> sales;
    // The file is decoded from Windows-1254 and split on CRLF only.
    const QStringList lines = TextCodec::fromCp1254(bytes).split(QStringLiteral("\r\n"));
    RecordedSale current;
    bool open = false;
    for (const QString& text : lines) {
        // A new header discards any block still open, so a block with no closing "06-SON" is never
        // added.
        if (text.startsWith(QLatin1String("01-FIS-")) || text.startsWith(QLatin1String("01-SIA-"))) {
            current = RecordedSale();
            current.isReturn = text.startsWith(QLatin1String("01-SIA-"));
            const QStringList fields = text.split(QStringLiteral("<#>"));
            // "01-FIS-" + receipt number + "-" + dd/MM/yyyy + "-" + HH:mm:ss
            const QString head = fields.first().mid(7);
            // The receipt number may itself contain '-', so only the last two parts are read as
            // date and time and the rest are joined back. For example, "A-7-dd/MM/yyyy-HH:mm:ss"
            // gives receipt "A-7".
            const QStringList parts = head.split(u'-');
            QString receipt;
            if (parts.size() >= 3) {
                receipt = parts.mid(0, parts.size() - 2).join(u'-');
                current.source.printedAt = QDateTime(QDate::fromString(parts.at(parts.size() - 2), QStringLiteral("dd/MM/yyyy")),
                                                     QTime::fromString(parts.last(), QStringLiteral("HH:mm:ss")));
            }
            // Return blocks, and sale headers with fewer than ten fields, keep an empty customer
            // and no recorded number.
            if (!current.isReturn && fields.size() >= 10) {
                SaleCustomer& c = current.source.customer;
                c.tag = fields.at(1);
                c.ckod = fields.at(2);
                c.unvn = fields.at(3);
                c.vno = fields.at(4);
                c.vd = fields.at(5);
                c.shr = fields.at(6);
                c.adr = fields.at(7);
                c.tel = fields.at(8);
                current.recordedNumber = fields.at(9);
            }
            // The recorded invoice was handed to its customer; a preview of it
            // that a PDF can be made of carries no real number.
            current.source.number = sampleNumber();
            current.caption = QStringLiteral("%1 %2  %3  %4")
                                  .arg(current.isReturn ? QStringLiteral("İade") : QStringLiteral("Satış"), receipt,
                                       current.source.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                       current.source.customer.unvn);
            open = true;
        } else if (open && text.startsWith(QLatin1String("02-SAT-")) && text.size() >= 227) {
            // An unparsable number becomes 0 for line(), but the recorded texts below replace the
            // shown price, quantity, discount and total anyway.
            const auto price = Num::parse(cut(text, 176, 12));
            const auto quantity = Num::parse(cut(text, 189, 12));
            const auto discount = Num::parse(cut(text, 202, 12));
            SaleLine l = line(static_cast<int>(current.source.lines.size()) + 1, cut(text, 48, 40), cut(text, 7, 40),
                              cut(text, 89, 80), cut(text, 173, 2), QString(), price.value_or(0),
                              quantity.value_or(0), discount.value_or(0));
            // The prices and totals as recorded, not as recomputed here.
            l[ColUnitPrice] = cut(text, 176, 12);
            l[ColQuantity] = cut(text, 189, 12);
            l[ColDiscountTotal] = cut(text, 202, 12);
            l[ColLineTotal] = cut(text, 215, 12);
            l[ColDepartment] = cut(text, 170, 2);
            // This must run after the recorded total and discount texts are set, because it
            // rebuilds the amount from them.
            keepRecordedAmount(l);
            current.source.lines << l;
        } else if (open && text == u"06-SON") {
            // A block with no lines is dropped. The totals are recomputed from the lines, and the
            // grand total is appended to the caption.
            if (!current.source.lines.isEmpty()) {
                fillTotals(current.source);
                current.caption += QStringLiteral("  (%1 satır, %2 TL)").arg(current.source.lines.size()).arg(current.source.grandTotal);
                sales << current;
            }
            // Closing the block means stray "02-SAT-" lines are ignored until the next header.
            open = false;
        }
    }
    return sales;
}

} // namespace SampleSales
