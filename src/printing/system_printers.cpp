// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/system_printers.h"

#include "printing/printer_page_canvas.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

// Lines are kept until the document ends: the roll is then drawn as one page
// as long as its content, so nothing is cut between pages.
class PrinterCanvas : public ReceiptCanvas {
public:
    // An empty pdfPath prints on the named printer.
    PrinterCanvas(const QString& printerName, const QString& pdfPath, const QString& documentName)
        : m_printer(QPrinter::HighResolution)
    {
        if (pdfPath.isEmpty()) {
            m_printer.setPrinterName(printerName);
        } else {
            m_pdfPath = pdfPath;
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            // The page layout is set per page in endDocument, once the length of each page is
            // known.
            m_printer.setOutputFileName(pdfPath + QStringLiteral(".part"));
        }
        m_printer.setDocName(documentName);
        m_printer.setFullPage(true);
        m_font = QFont(QStringLiteral("DejaVu Sans"), 9);
    }

    // Printing a canvas that is dropped without endDocument(); m_ended turns the second call into
    // a no-op.
    ~PrinterCanvas() override { endDocument(); }

    void setFont(const QString& name, int pointSize, bool bold) override
    {
        if (!name.isEmpty())
            m_font.setFamily(name);
        // A size of 0 or less keeps the current size; bold is always set.
        if (pointSize > 0)
            m_font.setPointSize(pointSize);
        m_font.setBold(bold);
    }

    double textWidthMm(const QString& text) const override
    {
        // Measured at the printer's resolution, then converted to millimetres.
        return toMm(QFontMetricsF(m_font, &m_printer).horizontalAdvance(text));
    }

    double lineY() const override { return m_y; }
    void setLineY(double mm) override { m_y = mm; }

    void printLine(double xMm, const QString& text) override
    {
        // Outside a row, every line's top may start a page. Empty text still advances the line.
        if (m_rowDepth == 0)
            m_pageStarts.append(m_y);
        if (!text.isEmpty())
            m_pieces.append({xMm, m_y, m_font, text});
        m_y += toMm(QFontMetricsF(m_font, &m_printer).lineSpacing());
        // m_bottom keeps the lowest point reached, even if setLineY later moves back up.
        m_bottom = std::max(m_bottom, m_y);
    }

    void beginRow() override
    {
        // Only the outermost row records a start. Lines inside it add none, so no page break falls
        // within the row.
        if (m_rowDepth++ == 0)
            m_pageStarts.append(m_y);
    }
    // Clamped at zero so an unmatched endRow() cannot make the depth negative.
    void endRow() override { m_rowDepth = std::max(0, m_rowDepth - 1); }

    void endDocument() override
    {
        if (m_ended)
            return;
        m_ended = true;
        const QList<double> starts = pageStarts();
        for (qsizetype page = 0; page < starts.size(); ++page) {
            const double top = starts.at(page);
            const double end = page + 1 < starts.size() ? starts.at(page + 1) : m_bottom;
            // Each page is as tall as its share of content plus the feed. A receipt ending at 120
            // mm becomes one 80 × 130 mm page.
            m_printer.setPageLayout(QPageLayout(QPageSize(QSizeF(kReceiptWidthMm, end - top + kReceiptFeedMm),
                                                          QPageSize::Millimeter),
                                                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
            // If beginning or adding a page fails, no further pages are drawn.
            if (page == 0 ? !m_painter.begin(&m_printer) : !m_printer.newPage())
                break;
            for (const Piece& piece : std::as_const(m_pieces)) {
                // Each page scans all pieces and draws only those whose top lies in [top, end).
                if (piece.yMm < top || piece.yMm >= end)
                    continue;
                m_painter.setFont(piece.font);
                const double ascent = QFontMetricsF(piece.font, &m_printer).ascent();
                // Positions are shifted up by the page's top. The ascent turns a line's top into
                // the text baseline.
                m_painter.drawText(QPointF(toDevice(piece.xMm), toDevice(piece.yMm - top) + ascent), piece.text);
            }
        }
        const bool whole = m_painter.isActive() && m_painter.end();
        // A PDF replaces the old one only once it is whole.
        if (!m_pdfPath.isEmpty()) {
            const QString part = m_pdfPath + QStringLiteral(".part");
            // The extra remove covers the case where painting never ended, in which the part file
            // was not checked.
            if (!whole || !replaceWithWholePdf(part, m_pdfPath))
                QFile::remove(part);
        }
    }

private:
    struct Piece {
        double xMm, yMm;
        QFont font;
        QString text;
    };

    // Where each page begins: one page, unless the receipt is longer than a
    // page may be; then each page ends where a line or a whole row begins.
    QList<double> pageStarts() const
    {
        QList<double> starts{0};
        // With m_bottom at 12000 mm, the next break is the latest recorded start at or before
        // 5000, say 4990. The one after that is the latest start at or before 9990, and so on,
        // until the rest fits on one page.
        while (m_bottom - starts.last() > kRollLongestPageMm) {
            const double limit = starts.last() + kRollLongestPageMm;
            double next = starts.last();
            for (double at : m_pageStarts)
                if (at <= limit)
                    next = std::max(next, at);
            // A single row longer than a page is cut at the page's end.
            starts.append(next > starts.last() ? next : limit);
        }
        return starts;
    }

    double toDevice(double mm) const { return mm * m_printer.resolution() / 25.4; }
    double toMm(double device) const { return device * 25.4 / m_printer.resolution(); }

    QPrinter m_printer;
    QPainter m_painter;
    QString m_pdfPath;
    QFont m_font;
    QList<Piece> m_pieces;
    QList<double> m_pageStarts;
    double m_y = 0;
    double m_bottom = 0;
    int m_rowDepth = 0;
    bool m_ended = false;
};

} // namespace

QStringList SystemPrinters::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<ReceiptCanvas> SystemPrinters::open(const QString& printerName, const QString& documentName)
{
    // A PDF name is used as the output path exactly as given.
    if (isPdfPrinterName(printerName))
        return std::make_unique<PrinterCanvas>(QString(), printerName, documentName);
    return std::make_unique<PrinterCanvas>(printerName, QString(), documentName);
}

std::unique_ptr<ReceiptCanvas> PdfPrinters::open(const QString&, const QString& documentName)
{
    ++m_documents;
    // m_documents counts each canvas opened. Every document goes to the same m_path, whatever
    // printer name is passed.
    return std::make_unique<PrinterCanvas>(QString(), m_path, documentName);
}

std::unique_ptr<PageCanvas> SystemPrinters::openPages(const QString& printerName, const QString& documentName,
                                                      const QSizeF& pageMm)
{
    const bool pdf = isPdfPrinterName(printerName);
    // Splits the name the same way open() does, so a ".pdf" name becomes the file written.
    return std::make_unique<PrinterPageCanvas>(pdf ? QString() : printerName, pdf ? printerName : QString(),
                                               documentName, pageMm);
}

std::unique_ptr<PageCanvas> PdfPrinters::openPages(const QString&, const QString& documentName, const QSizeF& pageMm)
{
    // Each page document is counted and written to m_path, like receipts.
    ++m_documents;
    return std::make_unique<PrinterPageCanvas>(QString(), m_path, documentName, pageMm);
}
