// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/page_canvas.h"

#include <QPainter>
#include <QPrinter>
#include <QTextOption>
#include <QSizeF>

// How a page canvas's text and lines come out on a painter whose device has
// `dotsPerMm` pixels to the millimetre, for the designer's page.
void paintPageText(QPainter& painter, double dotsPerMm, const QRectF& boxMm, const QString& text,
                   const PageCanvas::Font& font, PageCanvas::Align align, PageCanvas::VAlign valign);
void paintPageLine(QPainter& painter, double dotsPerMm, const QLineF& lineMm, double widthMm);

// Text that must fit its box as the printer draws it: the point size and
// the text drawn (its middle left out for "…" when even the smallest size
// is too big), and whether it had to be made smaller or shortened. A
// one-line value is only made smaller, down to 3 points; what is still too
// wide then is cut at the box's edge.
struct FittedPageText {
    double pointSize = 0;
    QString text;
    bool oneLine = false;
    bool shrunk = false;
    bool shortened = false;
    bool overflows = false; // a one-line value wider than its box even at its smallest
};
// Measured on `device`, whose resolution gives the box its pixels.
FittedPageText fitPageText(const QRectF& boxMm, const QString& text, const PageCanvas::Font& font, bool oneLine,
                           QPaintDevice* device);
// A device of the printer's resolution (1200 dpi) to measure text on, so
// text fits on a screen as it fits on paper.
QPaintDevice* printerResolutionDevice();
// Fits as the printer does (measured on printerResolutionDevice()) and
// draws on a painter whose device has `dotsPerMm` pixels to the millimetre
// and a resolution to match.
FittedPageText paintFittedPageText(QPainter& painter, double dotsPerMm, const QRectF& boxMm, const QString& text,
                                   const PageCanvas::Font& font, PageCanvas::Align align, PageCanvas::VAlign valign,
                                   bool oneLine);

// Puts the PDF written to `part` in place of `target` once it is whole (it
// ends with its end marker and is on the disk); otherwise removes `part`.
bool replaceWithWholePdf(const QString& part, const QString& target);

// Pages printed through Qt's printing, on a named printer or into a PDF
// file. A PDF is written beside its target and renamed over it only when
// the document is whole; a document never finished leaves no file behind.
class PrinterPageCanvas : public PageCanvas {
public:
    // An empty pdfPath prints on the named printer.
    PrinterPageCanvas(const QString& printerName, const QString& pdfPath, const QString& documentName,
                      const QSizeF& pageMm);
    ~PrinterPageCanvas() override;

    void beginPage() override;
    void drawText(const QRectF& boxMm, const QString& text, const Font& font, Align align, VAlign valign) override;
    void drawFittedText(const QRectF& boxMm, const QString& text, const Font& font, Align align, VAlign valign,
                        bool oneLine) override;
    void drawLine(const QLineF& lineMm, double widthMm) override;
    bool finish(QString* error) override;

private:
    void drawWithOption(const QRectF& box, const QString& text, const QFont& font, Align align, VAlign valign,
                        QTextOption::WrapMode wrap);
    double toDevice(double mm) const { return mm * m_printer.resolution() / 25.4; }
    QRectF toDevice(const QRectF& mm) const;

    QPrinter m_printer;
    QPainter m_painter;
    QString m_pdfPath;
    QString m_partPath;
    bool m_failed = false;
    bool m_finished = false;
};
