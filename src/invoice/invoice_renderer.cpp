// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_renderer.h"

#include <algorithm>

namespace {

// Text keeps a little air from the frame lines.
constexpr double kTextInsetMm = 0.8;

// Label boxes are relative to the section and shifted down by topMm. Each L, T, R or B in the
// frame draws that edge, and other letters draw nothing. Text is inset 0.8 mm on both sides, and
// it is skipped when empty or when the box is 1.6 mm wide or less.
void drawSection(const InvoiceSection& section, double topMm, const InvoiceRecord& record, int page,
                 const InvoicePageInfo& info, PageCanvas& canvas)
{
    for (const InvoiceLabel& label : section.labels) {
        const QRectF box = label.boxMm.translated(0, topMm);
        for (QChar edge : label.frame) {
            if (edge == u'L')
                canvas.drawLine(QLineF(box.topLeft(), box.bottomLeft()), label.lineWidthMm);
            else if (edge == u'T')
                canvas.drawLine(QLineF(box.topLeft(), box.topRight()), label.lineWidthMm);
            else if (edge == u'R')
                canvas.drawLine(QLineF(box.topRight(), box.bottomRight()), label.lineWidthMm);
            else if (edge == u'B')
                canvas.drawLine(QLineF(box.bottomLeft(), box.bottomRight()), label.lineWidthMm);
        }
        const QString text = invoiceLabelText(label, record, page, info);
        const std::optional<int> field = invoiceTagField(label.tag);
        if (!text.isEmpty() && box.width() > 2 * kTextInsetMm)
            canvas.drawFittedText(box.adjusted(kTextInsetMm, 0, -kTextInsetMm, 0), text, label.font, label.align,
                                  label.valign, field && isOneLineInvoiceField(*field));
    }
}

// Where the footer starts: a 297 mm page with a 10 mm bottom margin and a 40 mm footer gives 247.
double footerTop(const InvoiceLayout& layout)
{
    return layout.pageMm.height() - layout.bottomMarginMm - layout.pageFooter.heightMm;
}

// Below the header: a 10 mm top margin and a 60 mm header put the first row at 70.
double firstRowTop(const InvoiceLayout& layout)
{
    return layout.topMarginMm + layout.pageHeader.heightMm;
}

} // namespace

bool isOneLineInvoiceField(int field)
{
    // Fields not listed here, such as the name, address and amount in words, are drawn without the
    // one-line flag.
    switch (field) {
    case FieldNumber:
    case FieldDate:
    case FieldTime:
    case FieldRunningTotal:
    case FieldDiscountTotal:
    case FieldVatTotal:
    case FieldGrandTotal:
    case FieldLineNumber:
    case FieldVatRate:
    case FieldUnitPrice:
    case FieldQuantity:
    case FieldAmount:
    case FieldDiscount:
    case FieldNet: return true;
    default: return false;
    }
}

QString invoiceLabelText(const InvoiceLabel& label, const InvoiceRecord& record, int page, const InvoicePageInfo& info)
{
    const std::optional<int> field = invoiceTagField(label.tag);
    // A tagged label always shows its field, even an empty one, and never its own text.
    if (field)
        return record.at(static_cast<size_t>(*field));
    QString text = label.text;
    // Only the invoice's last record carries the totals; before it field 3
    // is the running total, after it the subtotal without VAT.
    const bool lastRecord = !record.at(FieldGrandTotal).isEmpty();
    // "{SAYFALAR}" never shows less than the current page: with info.pages at 0, page 2 reads 2.
    return text.replace(QStringLiteral("{SAYFALAR}"), QString::number(std::max(info.pages, page)))
        .replace(QStringLiteral("{SAYFA}"), QString::number(page))
        .replace(QStringLiteral("{KDVDURUMU}"), info.priceNote)
        .replace(QStringLiteral("{KDV}"), info.pricesWithVat ? QStringLiteral("KDV Dahil") : QStringLiteral("KDV Hariç"))
        .replace(QStringLiteral("{ARATOPLAM}"),
                 lastRecord ? QStringLiteral("Ara Toplam (KDV Hariç)") : QStringLiteral("Nakli Yekün"));
}

// Must keep the same break rule as renderInvoicePageSet. The first record always opens a page, and
// the 1e-9 lets a row ending exactly on the footer stay. With rows from 70, a footer at 247 and 10
// mm rows, 17 rows fit, so 20 records take 2 pages; no records take 0.
int countInvoicePages(const InvoiceLayout& layout, qsizetype records)
{
    const double bottom = footerTop(layout);
    int pages = 0;
    double y = 0;
    for (qsizetype i = 0; i < records; ++i) {
        if (pages == 0 || y + layout.detail.heightMm > bottom + 1e-9) {
            ++pages;
            y = firstRowTop(layout);
        }
        y += layout.detail.heightMm;
    }
    return pages;
}

int renderInvoicePageSet(const InvoiceLayout& layout, const QList<InvoiceRecord>& records, PageCanvas& canvas,
                         int firstPage)
{
    // Only the first page is set, so the page total comes from this set alone, prices read as
    // VAT-inclusive and the price note is empty.
    InvoicePageInfo info;
    info.firstPage = firstPage;
    return renderInvoicePageSet(layout, records, canvas, info);
}

int renderInvoicePageSet(const InvoiceLayout& layout, const QList<InvoiceRecord>& records, PageCanvas& canvas,
                         const InvoicePageInfo& pageInfo)
{
    InvoicePageInfo info = pageInfo;
    // Without a total, the total is the pages before this set plus its own: first page 3 and 2
    // pages give 4.
    if (info.pages <= 0)
        info.pages = info.firstPage - 1 + countInvoicePages(layout, records.size());
    const double bottom = footerTop(layout);
    int pages = 0;
    double y = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (pages == 0 || y + layout.detail.heightMm > bottom + 1e-9) {
            // Each page's footer uses that page's last record and its header the page's first, so
            // the totals and running totals follow the rows shown.
            if (pages > 0)
                drawSection(layout.pageFooter, bottom, records.at(i - 1), info.firstPage + pages - 1, info, canvas);
            canvas.beginPage();
            ++pages;
            drawSection(layout.pageHeader, layout.topMarginMm, records.at(i), info.firstPage + pages - 1, info, canvas);
            y = firstRowTop(layout);
        }
        drawSection(layout.detail, y, records.at(i), info.firstPage + pages - 1, info, canvas);
        y += layout.detail.heightMm;
    }
    // Guards the empty set, where no page was begun and records.last() has nothing to return.
    if (pages > 0)
        drawSection(layout.pageFooter, bottom, records.last(), info.firstPage + pages - 1, info, canvas);
    return pages;
}
