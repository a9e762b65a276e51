// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_preview.h"

#include "config/program_folder.h"
#include "invoice/invoice_layout_files.h"
#include "invoice/invoice_printing.h"
#include "printing/printer_service.h"
#include "shell/durable_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One name serves both as the only printer and as the layout file in the temporary folder. The
// layout's printer file names this printer, so printing goes to PreviewPrinters.
const QString kPreviewPrinter = QStringLiteral("onizleme");
const QString kPreviewLayout = QStringLiteral("onizleme");

// The one printer of a preview: every document goes into the kept pages.
class PreviewPrinters : public PrinterService {
public:
    // Page sizes and pages are written straight into the given preview, which must outlive this
    // object. In previewInvoice the preview is declared first, so it outlives the printers.
    explicit PreviewPrinters(InvoicePreview* preview) : m_preview(preview) {}
    QStringList printerNames() const override { return {kPreviewPrinter}; }
    // No receipt canvas is ever given; every receipt open returns null.
    std::unique_ptr<ReceiptCanvas> open(const QString&, const QString&) override { return nullptr; }
    std::unique_ptr<PageCanvas> openPages(const QString&, const QString&, const QSizeF& pageMm) override
    {
        // Each openPages call overwrites pageMm with the size asked for. Pages still go onto the
        // same list, so several documents end up in one list.
        m_preview->pageMm = pageMm;
        return std::make_unique<RecordedPages>(&m_preview->pages);
    }

private:
    InvoicePreview* m_preview;
};

} // namespace

bool CanvasCall::operator==(const CanvasCall& o) const
{
    // Every field is compared whatever the kind, so for two Line calls their unused text and font
    // fields also count. The recorder leaves those fields at their defaults.
    return kind == o.kind && boxMm == o.boxMm && lineMm == o.lineMm && text == o.text && font.family == o.font.family
        && font.pointSize == o.font.pointSize && font.bold == o.font.bold && align == o.align && valign == o.valign
        && widthMm == o.widthMm && oneLine == o.oneLine;
}

void RecordedPages::beginPage()
{
    // A draw call is kept only after some beginPage; one arriving earlier is dropped.
    m_pages->append(CanvasPage());
}

void RecordedPages::drawText(const QRectF& boxMm, const QString& text, const Font& font, Align align, VAlign valign)
{
    if (m_pages->isEmpty())
        return;
    CanvasCall call;
    call.kind = CanvasCall::Text;
    call.boxMm = boxMm;
    call.text = text;
    call.font = font;
    call.align = align;
    call.valign = valign;
    m_pages->last().append(call);
}

void RecordedPages::drawFittedText(const QRectF& boxMm, const QString& text, const Font& font, Align align,
                                   VAlign valign, bool oneLine)
{
    // The call is recorded as plain text and then retagged. The second check is needed because
    // drawText drops the call when no page has been begun yet.
    drawText(boxMm, text, font, align, valign);
    if (m_pages->isEmpty() || m_pages->last().isEmpty())
        return;
    m_pages->last().last().kind = CanvasCall::FittedText;
    m_pages->last().last().oneLine = oneLine;
}

void RecordedPages::drawLine(const QLineF& lineMm, double widthMm)
{
    if (m_pages->isEmpty())
        return;
    CanvasCall call;
    call.kind = CanvasCall::Line;
    call.lineMm = lineMm;
    call.widthMm = widthMm;
    m_pages->last().append(call);
}

bool RecordedPages::finish(QString*)
{
    return true;
}

// Each kept page gets its own beginPage, and its calls are replayed in recorded order. An empty
// page list still calls finish, whose result is returned.
bool replayPages(const QList<CanvasPage>& pages, PageCanvas& canvas, QString* error)
{
    for (const CanvasPage& page : pages) {
        canvas.beginPage();
        for (const CanvasCall& c : page) {
            if (c.kind == CanvasCall::Text)
                canvas.drawText(c.boxMm, c.text, c.font, c.align, c.valign);
            else if (c.kind == CanvasCall::FittedText)
                canvas.drawFittedText(c.boxMm, c.text, c.font, c.align, c.valign, c.oneLine);
            else
                canvas.drawLine(c.lineMm, c.widthMm);
        }
    }
    return canvas.finish(error);
}

InvoicePreview previewInvoice(const InvoiceLayout& layout, const InvoiceSource& source, InvoiceKind kind,
                              const QString& paramTkm)
{
    InvoicePreview preview;
    // This starts as the layout's size and is replaced by whatever size the printing opens its
    // pages with.
    preview.pageMm = layout.pageMm;
    // A program folder of its own, laid out like the shop's, so the till's
    // printing runs unchanged: same choice of files, same page sets.
    QTemporaryDir dir;
    // The temporary folder is removed when dir goes out of scope at return, after printing has
    // finished with its files.
    const ProgramFolder folder(dir.path());
    QString error;
    const bool laidOut = dir.isValid() && QDir().mkpath(folder.tsrmDefaultDir()) && QDir().mkpath(folder.tsrmDir());
    // A return invoice uses the return selection file; every other kind uses the plain sales
    // selection file (empty suffix).
    const QString selection = kind == InvoiceKind::Return ? InvoiceLayoutFiles::returnSelectionFile()
                                                          : InvoiceLayoutFiles::salesSelectionFile(QString());
    const QString layoutPath = folder.tsrmDir() + u'/' + kPreviewLayout;
    // An existing param file is copied in; otherwise a fixed param file is written in its place.
    const bool params = QFileInfo(paramTkm).isFile()
        ? DurableFile::copyReplacing(paramTkm, folder.paramTkm(), &error)
        : DurableFile::replace(folder.paramTkm(),
                               "[param]\r\nsatir=20\r\nkopya=1\r\niadesatir=20\r\niadekopya=1\r\n", &error);
    // The steps run in order, and the first failure stops the rest. Its message is left in error
    // and shown after the prefix.
    if (!laidOut || !params
        || !DurableFile::replace(folder.tsrmDefaultDir() + u'/' + selection,
                                 InvoiceLayoutFiles::selectionFileBytes(kPreviewLayout), &error)
        || !DurableFile::replace(layoutPath, InvoiceLayoutFormat::write(layout), &error)
        || !DurableFile::replace(layoutPath + QStringLiteral(".aln"),
                                 InvoiceLayoutFiles::printerFileBytes(QString(), kPreviewPrinter), &error)) {
        preview.error = QStringLiteral("Önizleme hazırlanamadı: ") + error;
        return preview;
    }
    PreviewPrinters printers(&preview);
    const InvoicePrinting printing(folder, &printers);
    const InvoicePrinting::Result result =
        kind == InvoiceKind::Return ? printing.printReturn(source) : printing.printSales(source, true, QString());
    // Pages recorded before a failure stay in the preview beside the message.
    preview.error = result.message();
    return preview;
}
