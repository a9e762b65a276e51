#include "invoice/invoice_renderer.h"

namespace {

// Text keeps a little air from the frame lines.
constexpr double kTextInsetMm = 0.8;

void drawSection(const InvoiceSection& section, double topMm, const InvoiceRecord& record, int page,
                 PageCanvas& canvas)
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
        const QString text = invoiceLabelText(label, record, page);
        if (!text.isEmpty() && box.width() > 2 * kTextInsetMm)
            canvas.drawText(box.adjusted(kTextInsetMm, 0, -kTextInsetMm, 0), text, label.font, label.align, label.valign);
    }
}

} // namespace

QString invoiceLabelText(const InvoiceLabel& label, const InvoiceRecord& record, int page)
{
    const std::optional<int> field = invoiceTagField(label.tag);
    if (field)
        return record.at(static_cast<size_t>(*field));
    QString text = label.text;
    return text.replace(QStringLiteral("{SAYFA}"), QString::number(page));
}

int renderInvoicePageSet(const InvoiceLayout& layout, const QList<InvoiceRecord>& records, PageCanvas& canvas,
                         int firstPage)
{
    const double footerTop = layout.pageMm.height() - layout.bottomMarginMm - layout.pageFooter.heightMm;
    const double firstRowTop = layout.topMarginMm + layout.pageHeader.heightMm;
    int pages = 0;
    double y = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (pages == 0 || y + layout.detail.heightMm > footerTop + 1e-9) {
            if (pages > 0)
                drawSection(layout.pageFooter, footerTop, records.at(i - 1), firstPage + pages - 1, canvas);
            canvas.beginPage();
            ++pages;
            drawSection(layout.pageHeader, layout.topMarginMm, records.at(i), firstPage + pages - 1, canvas);
            y = firstRowTop;
        }
        drawSection(layout.detail, y, records.at(i), firstPage + pages - 1, canvas);
        y += layout.detail.heightMm;
    }
    if (pages > 0)
        drawSection(layout.pageFooter, footerTop, records.last(), firstPage + pages - 1, canvas);
    return pages;
}
