// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_page_sets.h"

#include "invoice/amount_words.h"
#include "shell/money.h"
#include "shell/numbers.h"

#include <array>
#include <cmath>

namespace {

// Rates from 0 to this value index VatSums, which has 101 entries.
constexpr int kHighestRate = 100;

// A line without VAT: its amount from the unrounded unit price and its
// discount, each divided by the rate's multiplier and rounded to the kuruş.
struct NetLine {
    Money amount, discount;
    Money net() const { return amount - discount; }
};

// Fails when price, quantity or discount does not parse; for a price of 11.80, quantity 2,
// discount 1.18 and multiplier 1.18, the amount is 20.00, the discount 1.00 and the net 19.00.
std::optional<NetLine> netLine(const SaleLine& line, double multiplier)
{
    const std::optional<double> price = Num::parse(line[ColUnitPrice]), quantity = Num::parse(line[ColQuantity]);
    const std::optional<Money> discount = Money::parse(line[ColDiscountTotal]);
    if (!price || !quantity || !discount)
        return std::nullopt;
    // A price label's amount is the label's, not its quantity (to the gram) times the price.
    double amount = *price * *quantity;
    if (line.priceLabel) {
        const std::optional<Money> labelled = Money::parse(line[ColAmount]);
        if (!labelled)
            return std::nullopt;
        amount = labelled->toDouble();
    }
    return NetLine{Money::round(amount / multiplier), Money::round(discount->toDouble() / multiplier)};
}

// Each rate's base (the lines without VAT) and VAT (its lines' amounts less
// the base), so the bases and the VAT add up to what the lines charge.
struct RateSums {
    Money base, vat;
};
using VatSums = std::array<RateSums, kHighestRate + 1>;

// Lines whose rate is not an integer from 0 to 100, whose line total does not parse, or whose net
// cannot be computed are skipped without error; each line's prices are divided by its rate's
// multiplier here.
VatSums vatSums(const QList<SaleLine>& lines)
{
    VatSums sums{};
    for (const SaleLine& line : lines) {
        const std::optional<int> rate = Num::parseInt(line[ColVat].trimmed());
        const std::optional<Money> amount = Money::parse(line[ColLineTotal]);
        if (!rate || !amount || *rate < 0 || *rate > kHighestRate)
            continue;
        const std::optional<NetLine> net = netLine(line, 1 + *rate / 100.0);
        if (!net)
            continue;
        RateSums& sum = sums[static_cast<size_t>(*rate)];
        sum.base += net->net();
        // The VAT is the remainder rather than the base times the rate, so a line total of 22.42
        // with a net of 19.00 adds exactly 3.42 and base plus VAT always equals the total.
        sum.vat += *amount - net->net();
    }
    return sums;
}

// Holds the source by reference and sums discounts across fillLine calls for fillTotals, so one
// builder serves one build call, and the source must outlive it.
class PageSetBuilder {
public:
    PageSetBuilder(const InvoiceSource& source, InvoiceKind kind, QString* error)
        : m_source(source), m_kind(kind), m_error(error)
    {
    }

    bool fail(const QString& text)
    {
        if (m_error)
            *m_error = text;
        return false;
    }

    // The error names the line's 1-based position and the column's printed heading.
    bool number(const QString& text, const QString& what, int line, double* out)
    {
        const std::optional<double> value = Num::parse(text);
        if (!value)
            return fail(QStringLiteral("%1. satırın %2 değeri sayı değil: \"%3\"").arg(line).arg(what, text));
        *out = *value;
        return true;
    }

    // Every record, including a carried-total record, repeats the invoice and customer fields, so
    // any record can fill a page header.
    void fillHeader(InvoiceRecord& r) const
    {
        const SaleCustomer& c = m_source.customer;
        r[FieldNumber] = m_source.number;
        r[FieldDate] = m_source.printedAt.toString(QStringLiteral("dd.MM.yyyy"));
        r[FieldTime] = m_source.printedAt.toString(QStringLiteral("HH:mm"));
        r[FieldTitle] = c.unvn;
        r[FieldContact] = c.yet;
        r[FieldTaxNumber] = c.vno;
        r[FieldTaxOffice] = c.vd;
        r[FieldPhone] = c.tel;
        r[FieldAddress] = c.adr;
        r[FieldCity] = c.shr;
    }

    // The line's fields 16 to 26; `net` is what the line adds to the running total.
    bool fillLine(InvoiceRecord& r, const SaleLine& line, int position, bool pricesWithVat, Money* net)
    {
        r[FieldLineNumber] = line[ColLineNo];
        r[FieldBarcode] = line[ColBarcode];
        r[FieldStockCode] = line[ColStockCode];
        r[FieldName] = line[ColName];
        r[FieldVatRate] = line[ColVat];
        r[FieldUnit] = line[ColUnit];
        r[FieldQuantity] = line[ColQuantity];
        r[FieldDiscount] = line[ColDiscountTotal];
        // A return prints its line texts as they are, takes the line total as its net, and adds
        // nothing to m_discounts.
        if (m_kind == InvoiceKind::Return) {
            r[FieldUnitPrice] = line[ColUnitPrice];
            r[FieldAmount] = line[ColAmount];
            r[FieldNet] = line[ColLineTotal];
            const std::optional<Money> total = Money::parse(line[ColLineTotal]);
            if (!total)
                return fail(QStringLiteral("%1. satırın TOPLAM TUTAR değeri sayı değil: \"%2\"")
                                .arg(position)
                                .arg(line[ColLineTotal]));
            *net = *total;
            return true;
        }
        // Parsed here only to name the failing column; netLine parses the same texts again.
        double price = 0, quantity = 0, discount = 0;
        if (!number(line[ColUnitPrice], QStringLiteral("BİRİM FİYAT"), position, &price)
            || !number(line[ColQuantity], QStringLiteral("MİKTAR"), position, &quantity)
            || !number(line[ColDiscountTotal], QStringLiteral("İND TOP."), position, &discount))
            return false;
        double multiplier = 1;
        // Prices printed with VAT keep multiplier 1, so the amounts are the sale's own; otherwise
        // a rate "18" divides them by 1.18.
        if (!pricesWithVat) {
            const std::optional<double> m = InvoicePageSets::vatMultiplier(line[ColVat]);
            if (!m)
                return fail(QStringLiteral("%1. satırın KDV oranı tam sayı değil: \"%2\"").arg(position).arg(line[ColVat]));
            multiplier = *m;
        }
        // The unit price keeps its decimals (up to four); the amounts are
        // computed from it unrounded and rounded to the kuruş, as the sale's.
        const std::optional<NetLine> amounts = netLine(line, multiplier);
        if (!amounts)
            return fail(QStringLiteral("%1. satırın tutarı hesaplanamıyor").arg(position));
        // The unit price is divided but goes through Num::amount, not Money, so its decimals
        // beyond the kuruş are kept.
        r[FieldUnitPrice] = Num::amount(price / multiplier);
        r[FieldAmount] = amounts->amount.text();
        // With VAT the discount text stays as the sale gave it.
        if (!pricesWithVat)
            r[FieldDiscount] = amounts->discount.text();
        r[FieldNet] = amounts->net().text();
        *net = amounts->net();
        m_discounts += amounts->discount;
        return true;
    }

    // The totals in kuruş: the VAT is the sum of the breakdown's lines; the
    // subtotal is the lines' sum where they are printed without VAT, and
    // the grand total less the VAT where they are printed with it.
    bool fillTotals(InvoiceRecord& r, bool pricesWithVat, Money carry)
    {
        // Each of the four total texts must parse as money before any of them is used.
        for (const QString* text : {&m_source.subtotal, &m_source.discountTotal, &m_source.vatTotal, &m_source.grandTotal}) {
            if (!Money::parse(*text))
                return fail(QStringLiteral("Fatura toplamı sayı değil: \"%1\"").arg(*text));
        }
        const Money grandTotal = *Money::parse(m_source.grandTotal);
        Money vat;
        // The VAT is summed from the lines' breakdown rather than taken from the sale's VAT total,
        // so it matches the printed breakdown.
        for (const RateSums& sum : vatSums(m_source.lines))
            vat += sum.vat;
        // Only sales printed without VAT show the carried line sum and the printed discounts;
        // returns and VAT-inclusive sales show the grand total less the VAT, as 22.42 less 3.42
        // gives 19.00, and the sale's discount total.
        const bool withoutVat = m_kind == InvoiceKind::Sales && !pricesWithVat;
        r[FieldRunningTotal] = (withoutVat ? carry : grandTotal - vat).text();
        r[FieldDiscountTotal] = (withoutVat ? m_discounts : *Money::parse(m_source.discountTotal)).text();
        r[FieldVatTotal] = vat.text();
        r[FieldGrandTotal] = grandTotal.text();
        r[FieldVatBreakdown] = InvoicePageSets::vatBreakdown(m_source.lines);
        QString words;
        // The words come from the grand total's text; a failure leaves its message in m_error.
        if (!AmountWords::amountInWords(m_source.grandTotal, QStringLiteral("TL."), QStringLiteral("Kuruş"), &words,
                                        m_error))
            return false;
        r[FieldGrandTotalWords] = words;
        return true;
    }

private:
    const InvoiceSource& m_source;
    InvoiceKind m_kind;
    QString* m_error;
    Money m_discounts; // the printed line discounts
};

} // namespace

InvoiceSource InvoiceSource::fromSale(const Sale& sale, const QString& number, const QDateTime& printedAt)
{
    return InvoiceSource{sale.lines(), sale.customer(), sale.texts().subtotal, sale.texts().discountTotal, sale.texts().vatTotal, sale.texts().grandTotal, number,
                         printedAt};
}

namespace InvoicePageSets {

// The rate is trimmed, so " 8 " gives 1.08; a negative or non-integer rate gives nothing, and
// there is no upper bound here.
std::optional<double> vatMultiplier(const QString& rate)
{
    const std::optional<int> r = Num::parseInt(rate.trimmed());
    if (!r || *r < 0)
        return std::nullopt;
    return 1 + *r / 100.0;
}

QString vatBreakdown(const QList<SaleLine>& lines)
{
    const VatSums sums = vatSums(lines);
    QString text;
    // Starts at 1, so zero-rate lines never appear; each non-zero rate gives one CR LF-ended line
    // "%<rate> Matrah <base> KDV <vat>", in rising order.
    for (int r = 1; r <= kHighestRate; ++r) {
        const RateSums& sum = sums[static_cast<size_t>(r)];
        if (sum.base != Money() || sum.vat != Money())
            text += u'%' + QString::number(r) + QStringLiteral(" Matrah ") + sum.base.text() + QStringLiteral(" KDV ")
                + sum.vat.text() + QStringLiteral("\r\n");
    }
    return text;
}

int countSetting(const QString& text)
{
    // A setting that does not parse as an integer counts as 1.
    return Num::parseInt(text.trimmed()).value_or(1);
}

bool build(const InvoiceSource& source, InvoiceKind kind, bool pricesWithVat, int recordsPerSet,
           QList<InvoicePageSet>* sets, QString* error)
{
    PageSetBuilder builder(source, kind, error);
    // Failing on no lines ensures set.last() below always has a record.
    if (source.lines.isEmpty())
        return builder.fail(QStringLiteral("Faturada satır yok"));
    QList<InvoicePageSet> built;
    InvoicePageSet set;
    Money carry;
    for (qsizetype i = 0; i < source.lines.size(); ++i) {
        if (set.size() >= recordsPerSet) {
            built.append(set);
            set.clear();
            InvoiceRecord carried;
            builder.fillHeader(carried);
            carried[FieldName] = QStringLiteral("Nakli Yekün");
            carried[FieldAmount] = carried[FieldNet] = carried[FieldRunningTotal] = carry.text();
            set.append(carried);
        }
        InvoiceRecord r;
        builder.fillHeader(r);
        Money net;
        if (!builder.fillLine(r, source.lines.at(i), static_cast<int>(i) + 1, pricesWithVat, &net))
            return false;
        // The running total sums each line's net as fillLine gives it: net without VAT, or the
        // sale's amount with it.
        carry += net;
        r[FieldRunningTotal] = carry.text();
        set.append(r);
    }
    // Only the final record of the last set gets the invoice totals.
    if (!builder.fillTotals(set.last(), pricesWithVat, carry))
        return false;
    built.append(set);
    // `*sets` is assigned only after every line and the totals succeed.
    if (sets)
        *sets = built;
    return true;
}

} // namespace InvoicePageSets
