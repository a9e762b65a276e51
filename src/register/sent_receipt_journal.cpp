// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/sent_receipt_journal.h"

#include "shell/durable_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The customer fields in a fixed order.
QString SaleCustomer::* const kCustomerFields[] = {&SaleCustomer::ckod, &SaleCustomer::tag, &SaleCustomer::unvn,
                                                   &SaleCustomer::yet,  &SaleCustomer::tel, &SaleCustomer::vno,
                                                   &SaleCustomer::vd,   &SaleCustomer::shr, &SaleCustomer::adr};

// Kuruş go into the file as decimal text: a JSON number is a double.
QJsonValue kurusValue(Money m)
{
    // Kuruş are stored as decimal text, so 1234 kuruş is written as "1234". This keeps amounts
    // above 2^53 exact, which a double would not.
    return QString::number(m.kurus());
}

Money moneyValue(const QJsonValue& v)
{
    // A stored JSON number or a missing key gives an empty toString(), which fails the conversion.
    // Any text that is not an integer, such as "12,5", also ends as a default Money().
    bool ok = false;
    const qint64 k = v.toString().toLongLong(&ok);
    return ok ? Money::fromKurus(k) : Money();
}

// Only the payment fields are stored; the sale and the return flag are taken back from the
// enclosing entry by recordOf.
QJsonObject recordObject(const RegisterRecord& r)
{
    return QJsonObject{{QStringLiteral("kind"), r.paymentKind},
                       {QStringLiteral("cash"), r.cash},
                       {QStringLiteral("card"), r.card},
                       {QStringLiteral("registerCash"), kurusValue(r.registerCash)},
                       {QStringLiteral("bank1"), kurusValue(r.registerBanks[0])},
                       {QStringLiteral("bank2"), kurusValue(r.registerBanks[1])},
                       {QStringLiteral("bank3"), kurusValue(r.registerBanks[2])},
                       {QStringLiteral("total"), kurusValue(r.total)},
                       {QStringLiteral("paid"), kurusValue(r.paid)},
                       {QStringLiteral("paidInCash"), r.paidInCash}};
}

// The sale and asReturn come from the journal entry itself, so the paid record always matches the
// restored receipt.
RegisterRecord recordOf(const QJsonObject& o, const RegisterSale& sale, bool asReturn)
{
    RegisterRecord r;
    r.sale = sale;
    r.asReturn = asReturn;
    r.paymentKind = o.value(QStringLiteral("kind")).toString();
    r.cash = o.value(QStringLiteral("cash")).toString();
    r.card = o.value(QStringLiteral("card")).toString();
    r.registerCash = moneyValue(o.value(QStringLiteral("registerCash")));
    r.registerBanks[0] = moneyValue(o.value(QStringLiteral("bank1")));
    r.registerBanks[1] = moneyValue(o.value(QStringLiteral("bank2")));
    r.registerBanks[2] = moneyValue(o.value(QStringLiteral("bank3")));
    r.total = moneyValue(o.value(QStringLiteral("total")));
    r.paid = moneyValue(o.value(QStringLiteral("paid")));
    r.paidInCash = o.value(QStringLiteral("paidInCash")).toBool();
    return r;
}

} // namespace

bool SentReceiptJournal::write(const Entry& entry, QString* error) const
{
    const RegisterSale& sale = entry.sale;
    QJsonArray lines;
    // Each line is written as its cell texts in column order; read() requires exactly
    // SaleColumnCount of them.
    for (const SaleLine& line : sale.lines) {
        QJsonArray cells;
        for (const QString& cell : line.cells)
            cells.append(cell);
        // Every field that decides the line's amount: its cells (amount and
        // discount as shown) and how it came (a scale or a price label).
        lines.append(QJsonObject{{QStringLiteral("cells"), cells},
                                 {QStringLiteral("weighed"), line.weighed},
                                 {QStringLiteral("priceLabel"), line.priceLabel}});
    }
    QJsonArray customer;
    // The customer is stored as a positional array in kCustomerFields order, and read() assigns by
    // position. Reordering that array would misread journals already on disk.
    for (QString SaleCustomer::*field : kCustomerFields)
        customer.append(sale.customer.*field);
    QJsonArray sent;
    for (Money m : entry.sent)
        sent.append(kurusValue(m));
    QJsonObject root{
        {QStringLiteral("caption"), sale.caption},          {QStringLiteral("receipt"), sale.receiptNumber},
        {QStringLiteral("invoice"), sale.invoiceNumber},    {QStringLiteral("total"), sale.grandTotal},
        {QStringLiteral("cash"), sale.cash},                {QStringLiteral("card"), sale.card},
        {QStringLiteral("return"), entry.asReturn},         {QStringLiteral("customer"), customer},
        {QStringLiteral("lines"), lines},                   {QStringLiteral("sent"), sent},
    };
    // "paid" is written only when the register has reported payment; read() tells a paid receipt
    // from an unpaid one by this key alone.
    if (entry.paid)
        root.insert(QStringLiteral("paid"), recordObject(*entry.paid));
    // The whole document replaces the file in one step, and the result and error come straight
    // from DurableFile.
    return DurableFile::replace(m_path, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

void SentReceiptJournal::remove() const
{
    // With no path there is nothing to remove. QFile::remove on a file that is already gone just
    // returns false.
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

std::optional<SentReceiptJournal::Entry> SentReceiptJournal::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Malformed JSON gives a null document, which is not an object, so read() reports no journal
    // instead of a partial one.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    Entry e;
    e.asReturn = root.value(QStringLiteral("return")).toBool();
    e.sale.caption = root.value(QStringLiteral("caption")).toString();
    e.sale.receiptNumber = root.value(QStringLiteral("receipt")).toString();
    e.sale.invoiceNumber = root.value(QStringLiteral("invoice")).toString();
    e.sale.grandTotal = root.value(QStringLiteral("total")).toString();
    e.sale.cash = root.value(QStringLiteral("cash")).toString();
    e.sale.card = root.value(QStringLiteral("card")).toString();
    const QJsonArray customer = root.value(QStringLiteral("customer")).toArray();
    // The loop is bounded by both the stored array and the field table. A shorter array leaves the
    // later fields empty, and extra entries are ignored.
    for (qsizetype i = 0; i < customer.size() && i < qsizetype(std::size(kCustomerFields)); ++i)
        e.sale.customer.*kCustomerFields[i] = customer.at(i).toString();
    for (const QJsonValue& value : root.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonArray cells = o.value(QStringLiteral("cells")).toArray();
        // A single line with the wrong cell count rejects the whole journal, so no partially
        // restored sale is returned.
        if (cells.size() != SaleColumnCount)
            return std::nullopt; // not a sale this till wrote
        SaleLine line;
        for (int c = 0; c < SaleColumnCount; ++c)
            line[c] = cells.at(c).toString();
        line.weighed = o.value(QStringLiteral("weighed")).toBool();
        line.priceLabel = o.value(QStringLiteral("priceLabel")).toBool();
        e.sale.lines.append(line);
    }
    // A journal without lines yields nothing, because an empty sale has nothing to put back on the
    // window.
    if (e.sale.lines.isEmpty())
        return std::nullopt;
    const QJsonArray sent = root.value(QStringLiteral("sent")).toArray();
    // At most four amounts are read, matching Entry::sent. Missing ones stay at the default Money.
    for (qsizetype f = 0; f < 4 && f < sent.size(); ++f)
        e.sent[f] = moneyValue(sent.at(f));
    if (root.contains(QStringLiteral("paid")))
        e.paid = recordOf(root.value(QStringLiteral("paid")).toObject(), e.sale, e.asReturn);
    return e;
}
