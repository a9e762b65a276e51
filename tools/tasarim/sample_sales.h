// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_page_sets.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The records a preview is printed from: the demo shop's sample sale, or a
// sale recorded in a movement file.
namespace SampleSales {

// The invoice number every preview shows: never one the till gives out.
QString sampleNumber();

// A sale of the demo shop's products to one of its customers, long enough
// to need more than one page set with the shop's usual page-set size.
InvoiceSource demoSale(const QDateTime& printedAt);

struct RecordedSale {
    QString caption; // what the list of recorded sales shows
    bool isReturn = false;
    QString recordedNumber; // the invoice number of the block; the source shows sampleNumber()
    InvoiceSource source;
};

// The sale blocks of a movement file ("01-FIS-" sales and "01-SIA-"
// returns) as invoices; blocks that are cut short or unreadable are left out.
QList<RecordedSale> readMovementFile(const QByteArray& bytes);

} // namespace SampleSales
