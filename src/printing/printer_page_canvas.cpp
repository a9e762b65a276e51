#include "printing/printer_page_canvas.h"

#include <QFile>
#include <QPageLayout>
#include <QTextOption>

#include <cstdio>
#include <unistd.h>

bool replaceWithWholePdf(const QString& part, const QString& target)
{
    QFile file(part);
    bool whole = file.open(QIODevice::ReadOnly) && file.size() > 16 && file.seek(file.size() - 16)
        && file.read(16).contains("%%EOF") && ::fsync(file.handle()) == 0;
    file.close();
    // rename() puts the whole new file in place of the old one in one step.
    whole = whole && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) == 0;
    if (!whole)
        QFile::remove(part);
    return whole;
}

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

void PrinterPageCanvas::drawText(const QRectF& boxMm, const QString& text, const Font& font, Align align,
                                 VAlign valign)
{
    if (!m_painter.isActive())
        return;
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    m_painter.setFont(f);
    const Qt::Alignment horizontal = align == AlignLeft ? Qt::AlignLeft
        : align == AlignCenter                         ? Qt::AlignHCenter
                                                       : Qt::AlignRight;
    QTextOption option(horizontal | (valign == VAlignTop ? Qt::AlignTop : Qt::AlignVCenter));
    option.setWrapMode(QTextOption::WordWrap);
    const QRectF box = toDevice(boxMm);
    m_painter.save();
    m_painter.setClipRect(box);
    m_painter.drawText(box, text, option);
    m_painter.restore();
}

void PrinterPageCanvas::drawLine(const QLineF& lineMm, double widthMm)
{
    if (!m_painter.isActive())
        return;
    QPen pen(Qt::black);
    pen.setWidthF(toDevice(widthMm));
    m_painter.setPen(pen);
    m_painter.drawLine(QLineF(toDevice(lineMm.x1()), toDevice(lineMm.y1()), toDevice(lineMm.x2()),
                              toDevice(lineMm.y2())));
}

bool PrinterPageCanvas::finish(QString* error)
{
    const bool began = m_painter.isActive();
    const bool ended = began && m_painter.end();
    m_finished = true;
    if (m_failed || !began || !ended) {
        if (!m_partPath.isEmpty())
            QFile::remove(m_partPath);
        if (error)
            *error = QStringLiteral("Yazdırılamadı: ") + (m_pdfPath.isEmpty() ? m_printer.printerName() : m_pdfPath);
        return false;
    }
    if (m_partPath.isEmpty())
        return true;
    if (!replaceWithWholePdf(m_partPath, m_pdfPath)) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: ") + m_pdfPath;
        return false;
    }
    return true;
}
