/*
 * Draws receipts either on a named system printer or into a PDF file, both through one
 * QPainter-based canvas. PrinterCanvas opens its painter in the constructor on a margin-free page
 * of kReceiptWidthMm by kReceiptPageMm, keeps the running vertical position in millimetres, and
 * converts to device units through the printer's resolution. Text is measured with the same
 * printer-bound font metrics it is drawn with, so the receipt code's wrapping matches the output.
 * SystemPrinters gives out one canvas per printer name; PdfPrinters ignores the name, writes to
 * its own path and counts the documents it opened. The painter ends at endDocument or at
 * destruction, whichever comes first.
 */
#include "records/system_printers.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class PrinterCanvas : public ReceiptCanvas {
public:
    // An empty pdfPath prints on the named printer.
    PrinterCanvas(const QString& printerName, const QString& pdfPath, const QString& documentName)
        : m_printer(QPrinter::HighResolution)
    {
        if (pdfPath.isEmpty()) {
            m_printer.setPrinterName(printerName);
        } else {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(pdfPath);
        }
        m_printer.setDocName(documentName);
        m_printer.setFullPage(true);
        m_printer.setPageLayout(QPageLayout(QPageSize(QSizeF(kReceiptWidthMm, kReceiptPageMm), QPageSize::Millimeter),
                                            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        // When begin fails, m_open stays false and every later call only measures and moves y
        // without drawing.
        m_open = m_painter.begin(&m_printer);
        m_font = QFont(QStringLiteral("DejaVu Sans"), 9);
        if (m_open)
            m_painter.setFont(m_font);
    }

    ~PrinterCanvas() override { endDocument(); }

    void setFont(const QString& name, int pointSize, bool bold) override
    {
        // An empty name or a size of 0 or below keeps the current family or size; boldness is
        // always set.
        if (!name.isEmpty())
            m_font.setFamily(name);
        if (pointSize > 0)
            m_font.setPointSize(pointSize);
        m_font.setBold(bold);
        if (m_open)
            m_painter.setFont(m_font);
    }

    double textWidthMm(const QString& text) const override
    {
        return toMm(QFontMetricsF(m_font, &m_printer).horizontalAdvance(text));
    }

    double lineY() const override { return m_y; }
    void setLineY(double mm) override { m_y = mm; }

    void printLine(double xMm, const QString& text) override
    {
        const QFontMetricsF metrics(m_font, &m_printer);
        const double height = toMm(metrics.lineSpacing());
        // A line that would cross the page end starts a new page: on a 200 mm page, y 197 with a 4
        // mm line goes to the next page at y 0.
        if (m_y + height > kReceiptPageMm && m_open) {
            m_printer.newPage();
            m_y = 0;
        }
        if (m_open && !text.isEmpty())
            m_painter.drawText(QPointF(toDevice(xMm), toDevice(m_y) + metrics.ascent()), text);
        // y advances even for empty text, which is how an empty printLine gives a blank line.
        m_y += height;
    }

    void endDocument() override
    {
        if (m_open)
            m_painter.end();
        // Clearing m_open makes the destructor's second call do nothing.
        m_open = false;
    }

private:
    // At 1200 dots per inch, 25.4 mm is 1200 device units.
    double toDevice(double mm) const { return mm * m_printer.resolution() / 25.4; }
    double toMm(double device) const { return device * 25.4 / m_printer.resolution(); }

    QPrinter m_printer;
    QPainter m_painter;
    QFont m_font;
    double m_y = 0;
    bool m_open = false;
};

} // namespace

QStringList SystemPrinters::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<ReceiptCanvas> SystemPrinters::open(const QString& printerName, const QString& documentName)
{
    return std::make_unique<PrinterCanvas>(printerName, QString(), documentName);
}

std::unique_ptr<ReceiptCanvas> PdfPrinters::open(const QString&, const QString& documentName)
{
    // The count goes up for each opened canvas, whether or not its painter could begin.
    ++m_documents;
    return std::make_unique<PrinterCanvas>(QString(), m_path, documentName);
}
