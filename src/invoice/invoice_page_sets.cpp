#include "invoice/invoice_page_sets.h"

#include "invoice/amount_words.h"
#include "shell/numbers.h"

#include <array>

namespace {

constexpr int kHighestRate = 100;

// Sales invoices write amounts with two decimals, return invoices with two to four.
QString formatAmount(double value, InvoiceKind kind)
{
    return kind == InvoiceKind::Sales ? Num::money(value) : Num::amount(value);
}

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

    bool number(const QString& text, const QString& what, int line, double* out)
    {
        const std::optional<double> value = Num::parse(text);
        if (!value)
            return fail(QStringLiteral("%1. satırın %2 değeri sayı değil: \"%3\"").arg(line).arg(what, text));
        *out = *value;
        return true;
    }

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
    bool fillLine(InvoiceRecord& r, const SaleLine& line, int position, bool pricesWithVat, double* net)
    {
        r[FieldLineNumber] = line[ColSiraNo];
        r[FieldBarcode] = line[ColBarkod];
        r[FieldStockCode] = line[ColStokKodu];
        r[FieldName] = line[ColCinsi];
        r[FieldVatRate] = line[ColKdv];
        r[FieldUnit] = line[ColBirim];
        r[FieldQuantity] = line[ColMiktar];
        r[FieldDiscount] = line[ColIndTop];
        if (m_kind == InvoiceKind::Return) {
            r[FieldUnitPrice] = line[ColBirimFiyat];
            r[FieldAmount] = line[ColTutar];
            r[FieldNet] = line[ColToplamTutar];
            return number(line[ColToplamTutar], QStringLiteral("TOPLAM TUTAR"), position, net);
        }
        double price = 0, quantity = 0, discount = 0;
        if (!number(line[ColBirimFiyat], QStringLiteral("BİRİM FİYAT"), position, &price))
            return false;
        if (!pricesWithVat) {
            const std::optional<double> multiplier = InvoicePageSets::vatMultiplier(line[ColKdv]);
            if (!multiplier)
                return fail(QStringLiteral("%1. satırın KDV oranı tam sayı değil: \"%2\"").arg(position).arg(line[ColKdv]));
            price /= *multiplier;
        }
        r[FieldUnitPrice] = Num::money(price);
        // The amount is computed from the unit price as printed, rounded to two decimals.
        if (!number(r[FieldUnitPrice], QStringLiteral("BİRİM FİYAT"), position, &price)
            || !number(line[ColMiktar], QStringLiteral("MİKTAR"), position, &quantity))
            return false;
        r[FieldAmount] = Num::money(price * quantity);
        double amount = 0;
        if (!number(r[FieldAmount], QStringLiteral("TUTAR"), position, &amount)
            || !number(line[ColIndTop], QStringLiteral("İND TOP."), position, &discount))
            return false;
        r[FieldNet] = Num::money(amount - discount);
        *net = amount - discount;
        return true;
    }

    bool fillTotals(InvoiceRecord& r)
    {
        const std::pair<int, const QString*> totals[] = {{FieldRunningTotal, &m_source.sttop},
                                                         {FieldDiscountTotal, &m_source.indtop},
                                                         {FieldVatTotal, &m_source.kdvtop},
                                                         {FieldGrandTotal, &m_source.gentop}};
        for (const auto& [field, text] : totals) {
            const std::optional<double> value = Num::parse(*text);
            if (!value)
                return fail(QStringLiteral("Fatura toplamı sayı değil: \"%1\"").arg(*text));
            r[field] = formatAmount(*value, m_kind);
        }
        r[FieldVatBreakdown] = InvoicePageSets::vatBreakdown(m_source.lines, m_kind);
        QString words;
        if (!AmountWords::amountInWords(m_source.gentop, QStringLiteral("TL."), QStringLiteral("Kuruş"), &words,
                                        m_error))
            return false;
        r[FieldGrandTotalWords] = words;
        return true;
    }

private:
    const InvoiceSource& m_source;
    InvoiceKind m_kind;
    QString* m_error;
};

} // namespace

InvoiceSource InvoiceSource::fromSale(const SaleTab& sale, const QString& number, const QDateTime& printedAt)
{
    return InvoiceSource{sale.lines(), sale.customer(), sale.texts().sttop, sale.texts().indtop, sale.texts().kdvtop, sale.texts().gentop, number,
                         printedAt};
}

namespace InvoicePageSets {

std::optional<double> vatMultiplier(const QString& rate)
{
    const std::optional<int> r = Num::parseInt(rate.trimmed());
    if (!r || *r < 0)
        return std::nullopt;
    return 1 + *r / 100.0;
}

QString vatBreakdown(const QList<SaleLine>& lines, InvoiceKind kind)
{
    std::array<double, kHighestRate + 1> sums{};
    for (const SaleLine& line : lines) {
        const std::optional<int> rate = Num::parseInt(line[ColKdv].trimmed());
        const std::optional<double> amount = Num::parse(line[ColToplamTutar]);
        if (!rate || !amount || *rate < 0 || *rate > kHighestRate)
            continue;
        sums[static_cast<size_t>(*rate)] += *amount / (1 + *rate / 100.0) * *rate / 100;
    }
    QString text;
    for (int r = 1; r <= kHighestRate; ++r) {
        if (sums[static_cast<size_t>(r)] > 0)
            text += QString::number(r) + QStringLiteral("% ") + formatAmount(sums[static_cast<size_t>(r)], kind)
                + QStringLiteral("\r\n");
    }
    return text;
}

int countSetting(const QString& text)
{
    return Num::parseInt(text.trimmed()).value_or(1);
}

bool build(const InvoiceSource& source, InvoiceKind kind, bool pricesWithVat, int recordsPerSet,
           QList<InvoicePageSet>* sets, QString* error)
{
    PageSetBuilder builder(source, kind, error);
    if (source.lines.isEmpty())
        return builder.fail(QStringLiteral("Faturada satır yok"));
    QList<InvoicePageSet> built;
    InvoicePageSet set;
    double carry = 0;
    for (qsizetype i = 0; i < source.lines.size(); ++i) {
        if (set.size() >= recordsPerSet) {
            built.append(set);
            set.clear();
            InvoiceRecord carried;
            builder.fillHeader(carried);
            carried[FieldName] = QStringLiteral("Nakli Yekün");
            carried[FieldAmount] = carried[FieldNet] = carried[FieldRunningTotal] = formatAmount(carry, kind);
            set.append(carried);
        }
        InvoiceRecord r;
        builder.fillHeader(r);
        double net = 0;
        if (!builder.fillLine(r, source.lines.at(i), static_cast<int>(i) + 1, pricesWithVat, &net))
            return false;
        carry += net;
        r[FieldRunningTotal] = formatAmount(carry, kind);
        set.append(r);
    }
    if (!builder.fillTotals(set.last()))
        return false;
    built.append(set);
    if (sets)
        *sets = built;
    return true;
}

} // namespace InvoicePageSets
