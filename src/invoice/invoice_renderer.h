// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_layout.h"
#include "invoice/invoice_records.h"

#include <QList>

// Where the pages of a page set stand in the invoice, and what the layout's
// placeholders say: "{SAYFA}" the page number, "{SAYFALAR}" the invoice's
// number of pages, "{KDVDURUMU}" whether the unit prices include VAT,
// "{KDV}" "KDV Dahil" or "KDV Hariç" as the lines' amounts are printed, and
// "{ARATOPLAM}" what FATURA TOP.TUTAR shows on the page: "Nakli Yekün" where
// the running total goes on, "Ara Toplam (KDV Hariç)" on the invoice's last
// page.
struct InvoicePageInfo {
    int firstPage = 1;
    int pages = 0; // 0: the pages of this page set alone
    QString priceNote;
    bool pricesWithVat = true;
};

// Draws the records of one page set on the canvas: a page starts with its
// first record, whose fields fill the page header; each record then fills
// one detail row; the page footer is drawn with the page's last record. A
// new page starts when the next detail row would reach the footer. No
// records draw no page. Pages are numbered from `info.firstPage` on. Returns
// the number of pages drawn. A label's text is never lost: the canvas fits
// it to its box, and amounts stay on one line.
int renderInvoicePageSet(const InvoiceLayout& layout, const QList<InvoiceRecord>& records, PageCanvas& canvas,
                         const InvoicePageInfo& info);
int renderInvoicePageSet(const InvoiceLayout& layout, const QList<InvoiceRecord>& records, PageCanvas& canvas,
                         int firstPage = 1);

// The pages a page set of `records` records takes.
int countInvoicePages(const InvoiceLayout& layout, qsizetype records);

// Fields that are one number each (amounts, dates, the invoice number): made
// smaller to fit their box, never wrapped or shortened.
bool isOneLineInvoiceField(int field);

// What a label shows for a record: the field its tag names, else its own
// text with the placeholders replaced.
QString invoiceLabelText(const InvoiceLabel& label, const InvoiceRecord& record, int page,
                         const InvoicePageInfo& info = {});
