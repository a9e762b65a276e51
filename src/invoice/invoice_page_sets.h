// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_records.h"
#include "sales/sale_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What an invoice is made of: the sale's lines, customer and total labels,
// the invoice number shown on the window and the moment of printing.
struct InvoiceSource {
    QList<SaleLine> lines;
    SaleCustomer customer;
    QString subtotal, discountTotal, vatTotal, grandTotal;
    QString number;
    QDateTime printedAt;

    static InvoiceSource fromSale(const Sale& sale, const QString& number, const QDateTime& printedAt);
};

enum class InvoiceKind { Sales, Return };
using InvoicePageSet = QList<InvoiceRecord>;

namespace InvoicePageSets {

// 1 + rate/100 for a whole rate of 0 or more; nullopt for anything else.
std::optional<double> vatMultiplier(const QString& rate);

// The lines' base and VAT by rate, one "%18 Matrah 200,00 KDV 36,00" line
// (CR LF ended) per rate from 1 to 100 that has either, in kuruş. A line's
// base is its amount and discount without VAT, each rounded to the kuruş; its
// VAT is what it charges beyond that, so bases and VAT add up to the lines.
// Lines whose rate, price, quantity or amounts cannot be read add nothing.
QString vatBreakdown(const QList<SaleLine>& lines);

// A records-per-page-set or copies setting: an empty (or unreadable) text counts as 1.
int countSetting(const QString& text);

// Cuts the invoice into page sets of `recordsPerSet` records; every set
// after the first starts with the carried-forward "Nakli Yekün" line. A
// sales invoice with `pricesWithVat` false prints its lines without VAT
// (each from the unrounded unit price, its discount divided by the same
// multiplier). Amounts and totals are in kuruş; unit prices keep up to four
// decimals, a return's as the sale holds them.
// False (and no sets) when a line or total cannot be read as a number.
bool build(const InvoiceSource& source, InvoiceKind kind, bool pricesWithVat, int recordsPerSet,
           QList<InvoicePageSet>* sets, QString* error);

} // namespace InvoicePageSets
