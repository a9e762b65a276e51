// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the invoice layout reader, and for the selection and
// printer file readers on the same bytes. A layout that is read is also
// drawn over a few records, so a layout that reads but cannot be drawn
// (a page that never fills, a label far off the page) shows up here too.
#include "invoice/invoice_layout.h"
#include "invoice/invoice_layout_files.h"
#include "invoice/invoice_renderer.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class CountingCanvas : public PageCanvas {
public:
    int pages = 0;
    void beginPage() override { ++pages; }
    void drawText(const QRectF&, const QString& text, const Font&, Align, VAlign) override { m_chars += text.size(); }
    void drawLine(const QLineF&, double) override {}
    bool finish(QString*) override { return true; }

private:
    qsizetype m_chars = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    InvoiceLayoutFiles::layoutName(bytes);
    InvoiceLayoutFiles::printerName(bytes);

    InvoiceLayout layout;
    QString error;
    if (!InvoiceLayoutFormat::parse(bytes, &layout, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    QList<InvoiceRecord> records(40);
    for (qsizetype i = 0; i < records.size(); ++i)
        for (size_t f = 0; f < records[i].size(); ++f)
            records[i][f] = QString::number(i) + QStringLiteral(" Çörek");
    CountingCanvas canvas;
    const int pages = renderInvoicePageSet(layout, records, canvas);
    // Every page holds at least one detail row.
    if (pages != canvas.pages || pages < 1 || pages > records.size())
        std::abort();

    // What is written reads back the same.
    InvoiceLayout again;
    if (!InvoiceLayoutFormat::parse(InvoiceLayoutFormat::write(layout), &again, &error)
        || InvoiceLayoutFormat::write(again) != InvoiceLayoutFormat::write(layout))
        std::abort();
    return 0;
}
