#pragma once

#include "invoice/invoice_layout.h"
#include "invoice/invoice_records.h"

#include <QList>

// Draws the records of one page set on the canvas: a page starts with its
// first record, whose fields fill the page header; each record then fills
// one detail row; the page footer is drawn with the page's last record. A
// new page starts when the next detail row would reach the footer. No
// records draw no page. Pages are numbered from `firstPage` on. Returns the
// number of pages drawn.
int renderInvoicePageSet(const InvoiceLayout& layout, const QList<InvoiceRecord>& records, PageCanvas& canvas,
                         int firstPage = 1);

// What a label shows for a record: the field its tag names, else its own
// text with "{SAYFA}" replaced by the page number.
QString invoiceLabelText(const InvoiceLabel& label, const InvoiceRecord& record, int page);
