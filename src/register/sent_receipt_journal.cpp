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

} // namespace

bool SentReceiptJournal::write(const RegisterSale& sale, bool asReturn, QString* error) const
{
    QJsonArray lines;
    for (const SaleLine& line : sale.lines) {
        QJsonArray cells;
        for (const QString& cell : line.cells)
            cells.append(cell);
        lines.append(QJsonObject{{QStringLiteral("cells"), cells}, {QStringLiteral("weighed"), line.weighed}});
    }
    QJsonArray customer;
    for (QString SaleCustomer::*field : kCustomerFields)
        customer.append(sale.customer.*field);
    const QJsonObject root{
        {QStringLiteral("caption"), sale.caption},          {QStringLiteral("receipt"), sale.receiptNumber},
        {QStringLiteral("invoice"), sale.invoiceNumber},    {QStringLiteral("total"), sale.grandTotal},
        {QStringLiteral("cash"), sale.cash},                {QStringLiteral("card"), sale.card},
        {QStringLiteral("return"), asReturn},               {QStringLiteral("customer"), customer},
        {QStringLiteral("lines"), lines},
    };
    return DurableFile::replace(m_path, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

void SentReceiptJournal::remove() const
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

std::optional<SentReceiptJournal::Entry> SentReceiptJournal::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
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
    for (qsizetype i = 0; i < customer.size() && i < qsizetype(std::size(kCustomerFields)); ++i)
        e.sale.customer.*kCustomerFields[i] = customer.at(i).toString();
    for (const QJsonValue& value : root.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonArray cells = o.value(QStringLiteral("cells")).toArray();
        if (cells.size() != SaleColumnCount)
            return std::nullopt; // not a sale this till wrote
        SaleLine line;
        for (int c = 0; c < SaleColumnCount; ++c)
            line[c] = cells.at(c).toString();
        line.weighed = o.value(QStringLiteral("weighed")).toBool();
        e.sale.lines.append(line);
    }
    if (e.sale.lines.isEmpty())
        return std::nullopt;
    return e;
}
