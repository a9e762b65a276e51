// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer_page_canvas.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

// Treats the PDF as whole only when its last 16 bytes contain the "%%EOF" end marker and fsync
// succeeds, so a file of 16 bytes or fewer never counts as whole. Only then does it rename; on any
// failure the part file is removed and the target keeps its old contents.
bool replaceWithWholePdf(const QString& part, const QString& target)
{
    QFile file(part);
    // The && chain short-circuits, so the seek, read and fsync run only while every earlier step
    // has succeeded.
    bool whole = file.open(QIODevice::ReadOnly) && file.size() > 16 && file.seek(file.size() - 16)
        && file.read(16).contains("%%EOF") && ::fsync(file.handle()) == 0;
    file.close();
    // rename() puts the whole new file in place of the old one in one step.
    whole = whole && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) == 0;
    // Covers a failed check and a failed rename alike, so no ".part" file is left behind.
    if (!whole)
        QFile::remove(part);
    return whole;
}

// Converts the millimetre box to device pixels by multiplying each coordinate by dotsPerMm. At
// 1200 dpi (about 47.24 dots/mm), a 10 mm wide box is about 472 px wide.
void paintPageText(QPainter& painter, double dotsPerMm, const QRectF& boxMm, const QString& text,
                   const PageCanvas::Font& font, PageCanvas::Align align, PageCanvas::VAlign valign)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    painter.setFont(f);
    const Qt::Alignment horizontal = align == PageCanvas::AlignLeft ? Qt::AlignLeft
        : align == PageCanvas::AlignCenter                         ? Qt::AlignHCenter
                                                                   : Qt::AlignRight;
    QTextOption option(horizontal | (valign == PageCanvas::VAlignTop ? Qt::AlignTop : Qt::AlignVCenter));
    option.setWrapMode(QTextOption::WordWrap);
    const QRectF box(boxMm.x() * dotsPerMm, boxMm.y() * dotsPerMm, boxMm.width() * dotsPerMm,
                     boxMm.height() * dotsPerMm);
    // The clip is set between save() and restore() so it does not stay on the painter and cut off
    // later drawing.
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box, text, option);
    painter.restore();
}

// The pen width is scaled like the coordinates: 0.3 mm at 47.24 dots/mm is about 14.2 px. The pen
// stays set on the painter afterwards.
void paintPageLine(QPainter& painter, double dotsPerMm, const QLineF& lineMm, double widthMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(widthMm * dotsPerMm);
    painter.setPen(pen);
    painter.drawLine(QLineF(lineMm.p1() * dotsPerMm, lineMm.p2() * dotsPerMm));
}

// A PDF goes to pdfPath + ".part", so the target is untouched until finish() renames it. Full page
// with zero margins puts millimetre 0,0 at the paper's corner.
PrinterPageCanvas::PrinterPageCanvas(const QString& printerName, const QString& pdfPath, const QString& documentName,
                                     const QSizeF& pageMm)
    : m_printer(QPrinter::HighResolution), m_pdfPath(pdfPath)
{
    if (pdfPath.isEmpty()) {
        m_printer.setPrinterName(printerName);
    } else {
        m_partPath = pdfPath + QStringLiteral(".part");
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_partPath);
    }
    m_printer.setDocName(documentName);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(QPageLayout(QPageSize(pageMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

// After finish() there is nothing left to undo. Otherwise an active job is aborted before the
// painter ends, so it is not sent, and any part file is removed.
PrinterPageCanvas::~PrinterPageCanvas()
{
    if (m_finished)
        return;
    if (m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
    if (!m_partPath.isEmpty())
        QFile::remove(m_partPath);
}

// The first call begins the painter, which starts page one; later calls add pages. Once a call
// fails, m_failed stays set, every later call does nothing, and finish() reports the failure.
void PrinterPageCanvas::beginPage()
{
    if (m_failed)
        return;
    if (!m_painter.isActive())
        m_failed = !m_painter.begin(&m_printer);
    else
        m_failed = !m_printer.newPage();
}

QRectF PrinterPageCanvas::toDevice(const QRectF& mm) const
{
    return QRectF(toDevice(mm.x()), toDevice(mm.y()), toDevice(mm.width()), toDevice(mm.height()));
}

namespace {

// The smallest point size wrapped text is shrunk to before it is shortened.
constexpr double kFloorPt = 6;
// Amounts are never shortened; below this they are drawn as they are.
constexpr double kSmallestAmountPt = 3;

// Builds the same font that paintPageText builds.
QFont fontOf(const PageCanvas::Font& font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    return f;
}

// The size `text` takes when wrapped at `width` (device pixels).
QSizeF wrappedSize(const QString& text, const QFont& font, qreal width, QPaintDevice* device)
{
    // Line breaks as the painter takes them.
    QString lines = text;
    // CR LF and a lone CR become LF, and then every LF becomes QChar::LineSeparator, which
    // QTextLayout breaks a line at. This makes the measured lines match the drawn ones.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0, widest = 0;
    layout.beginLayout();
    // Each line is laid out at the box width. The height is the sum of the line heights, and the
    // width is the widest line's natural width.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, height};
}

// The text with its middle left out for an ellipsis, keeping `kept`
// characters: a little more of the start than of the end.
QString shortened(const QString& text, qsizetype kept)
{
    // With kept 7, the head keeps 4 characters and the tail 3, so "ABCDEFGHIJ" becomes "ABCD…HIJ".
    // With kept 0 only "…" remains.
    const qsizetype tail = kept / 2;
    return text.left(kept - tail).trimmed() + QChar(0x2026) + text.right(tail).trimmed();
}

Qt::Alignment alignmentOf(PageCanvas::Align align, PageCanvas::VAlign valign)
{
    const Qt::Alignment horizontal = align == PageCanvas::AlignLeft ? Qt::AlignLeft
        : align == PageCanvas::AlignCenter                         ? Qt::AlignHCenter
                                                                   : Qt::AlignRight;
    return horizontal | (valign == PageCanvas::VAlignTop ? Qt::AlignTop : Qt::AlignVCenter);
}

} // namespace

FittedPageText fitPageText(const QRectF& boxMm, const QString& text, const PageCanvas::Font& font, bool oneLine,
                           QPaintDevice* device)
{
    // The box is placed at the origin because only its size matters for measuring.
    const double dotsPerMm = device->logicalDpiY() / 25.4;
    const QRectF box(0, 0, boxMm.width() * dotsPerMm, boxMm.height() * dotsPerMm);
    QFont f = fontOf(font);
    FittedPageText fitted;
    fitted.oneLine = oneLine;
    fitted.text = text;
    // A little slack: the painter lays out lines as the measurement does, up to rounding.
    const qreal slack = 0.05 * dotsPerMm;
    double size = font.pointSize;
    if (oneLine) {
        // Amounts shrink until they fit in one line; they are never wrapped or cut.
        while (size > kSmallestAmountPt && QFontMetricsF(f, device).horizontalAdvance(text) > box.width() + slack) {
            size = std::max(kSmallestAmountPt, size - 0.25);
            f.setPointSizeF(size);
        }
        fitted.pointSize = size;
        fitted.shrunk = size < font.pointSize;
        // Measured at the final size; the text itself is never changed here.
        fitted.overflows = QFontMetricsF(f, device).horizontalAdvance(text) > box.width() + slack;
        return fitted;
    }
    auto fits = [&](const QFont& candidate, const QString& t) {
        const QSizeF measured = wrappedSize(t, candidate, box.width(), device);
        return measured.height() <= box.height() + slack && measured.width() <= box.width() + slack;
    };
    // A font already below 6 pt is not shrunk at all: with 5 pt the floor is 5 and the loop ends
    // at once.
    const double floor = std::min(font.pointSize, kFloorPt);
    while (!fits(f, text) && size > floor) {
        size = std::max(floor, size - 0.25);
        f.setPointSizeF(size);
    }
    fitted.pointSize = size;
    fitted.shrunk = size < font.pointSize;
    if (!fits(f, text)) {
        // At the floor and still too long: leave out as little of the middle as needed.
        qsizetype low = 0, high = text.size() - 1;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (fits(f, shortened(text, mid)))
                low = mid;
            else
                high = mid - 1;
        }
        fitted.text = shortened(text, low);
        fitted.shortened = true;
    }
    return fitted;
}

QPaintDevice* printerResolutionDevice()
{
    // Built once on the first call. 47244 dots per metre times 0.0254 gives about 1200 dpi, so the
    // measurement matches a HighResolution printer.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        constexpr int kDotsPerMetre = 47244; // 1200 dpi, as QPrinter::HighResolution
        image.setDotsPerMeterX(kDotsPerMetre);
        image.setDotsPerMeterY(kDotsPerMetre);
        return image;
    }();
    return &device;
}

// Measures on the 1200 dpi device but draws with the painter's own dotsPerMm. The fitted result is
// returned so the caller can see whether the text was shrunk, shortened or still overflows.
FittedPageText paintFittedPageText(QPainter& painter, double dotsPerMm, const QRectF& boxMm, const QString& text,
                                   const PageCanvas::Font& font, PageCanvas::Align align, PageCanvas::VAlign valign,
                                   bool oneLine)
{
    const FittedPageText fitted = fitPageText(boxMm, text, font, oneLine, printerResolutionDevice());
    QFont f = fontOf(font);
    f.setPointSizeF(fitted.pointSize);
    painter.setFont(f);
    QTextOption option(alignmentOf(align, valign));
    // The wrap mode matches the one used for measuring, so lines break where they were measured.
    // One-line values are not wrapped and are clipped at the box edge instead.
    option.setWrapMode(oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF box(boxMm.x() * dotsPerMm, boxMm.y() * dotsPerMm, boxMm.width() * dotsPerMm,
                     boxMm.height() * dotsPerMm);
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box, fitted.text, option);
    painter.restore();
    return fitted;
}

// Takes a box already in device pixels; the clip is set inside save() and restore() as in
// paintPageText.
void PrinterPageCanvas::drawWithOption(const QRectF& box, const QString& text, const QFont& font, Align align,
                                       VAlign valign, QTextOption::WrapMode wrap)
{
    m_painter.setFont(font);
    const Qt::Alignment horizontal = align == AlignLeft ? Qt::AlignLeft
        : align == AlignCenter                         ? Qt::AlignHCenter
                                                       : Qt::AlignRight;
    QTextOption option(horizontal | (valign == VAlignTop ? Qt::AlignTop : Qt::AlignVCenter));
    option.setWrapMode(wrap);
    m_painter.save();
    m_painter.setClipRect(box);
    m_painter.drawText(box, text, option);
    m_painter.restore();
}

void PrinterPageCanvas::drawText(const QRectF& boxMm, const QString& text, const Font& font, Align align,
                                 VAlign valign)
{
    // Before beginPage(), or after the painter failed to begin, drawing is skipped.
    if (!m_painter.isActive())
        return;
    drawWithOption(toDevice(boxMm), text, fontOf(font), align, valign, QTextOption::WordWrap);
}

void PrinterPageCanvas::drawFittedText(const QRectF& boxMm, const QString& text, const Font& font, Align align,
                                       VAlign valign, bool oneLine)
{
    if (!m_painter.isActive())
        return;
    // Measured on the printer itself, so the fitting uses the resolution the text is drawn at.
    const FittedPageText fitted = fitPageText(boxMm, text, font, oneLine, &m_printer);
    QFont f = fontOf(font);
    f.setPointSizeF(fitted.pointSize);
    drawWithOption(toDevice(boxMm), fitted.text, f, align, valign,
                   oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void PrinterPageCanvas::drawLine(const QLineF& lineMm, double widthMm)
{
    if (m_painter.isActive())
        paintPageLine(m_painter, toDevice(1.0), lineMm, widthMm);
}

bool PrinterPageCanvas::finish(QString* error)
{
    const bool began = m_painter.isActive();
    // Ending the painter completes the job or the PDF. m_finished is set even on failure, so the
    // destructor does not abort or remove anything a second time.
    const bool ended = began && m_painter.end();
    m_finished = true;
    // Fails when a page failed, when no page was ever begun, or when ending failed. The message
    // names the PDF path, or the printer when there is no PDF.
    if (m_failed || !began || !ended) {
        if (!m_partPath.isEmpty())
            QFile::remove(m_partPath);
        if (error)
            *error = QStringLiteral("Yazdırılamadı: ") + (m_pdfPath.isEmpty() ? m_printer.printerName() : m_pdfPath);
        return false;
    }
    if (m_partPath.isEmpty())
        return true;
    // replaceWithWholePdf removes the part file itself when it fails.
    if (!replaceWithWholePdf(m_partPath, m_pdfPath)) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: ") + m_pdfPath;
        return false;
    }
    return true;
}
