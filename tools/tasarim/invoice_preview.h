// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_layout.h"
#include "invoice/invoice_page_sets.h"

#include <QList>
#include <QSizeF>
#include <QString>

// One drawing call of a page canvas, kept so that a page can be shown at any
// size and printed again later.
struct CanvasCall {
    // FittedText: text the printer shrinks or shortens to fit its box.
    enum Kind { Text, FittedText, Line };
    Kind kind = Text;
    QRectF boxMm;
    QLineF lineMm;
    QString text;
    PageCanvas::Font font;
    PageCanvas::Align align = PageCanvas::AlignLeft;
    PageCanvas::VAlign valign = PageCanvas::VAlignMiddle;
    double widthMm = 0;
    bool oneLine = false;
    bool operator==(const CanvasCall& o) const;
};
using CanvasPage = QList<CanvasCall>;

// A canvas that keeps every call, page by page.
class RecordedPages : public PageCanvas {
public:
    explicit RecordedPages(QList<CanvasPage>* pages) : m_pages(pages) {}
    void beginPage() override;
    void drawText(const QRectF& boxMm, const QString& text, const Font& font, Align align, VAlign valign) override;
    void drawFittedText(const QRectF& boxMm, const QString& text, const Font& font, Align align, VAlign valign,
                        bool oneLine) override;
    void drawLine(const QLineF& lineMm, double widthMm) override;
    bool finish(QString* error) override;

private:
    QList<CanvasPage>* m_pages;
};

// Draws kept pages on another canvas (a PDF file, a printer) and finishes it.
bool replayPages(const QList<CanvasPage>& pages, PageCanvas& canvas, QString* error);

struct InvoicePreview {
    QList<CanvasPage> pages;
    QSizeF pageMm;
    QString error; // what the cashier would be told instead of a printed invoice
};

// Prints `source` with `layout` the way the till prints it (page sets,
// "Nakli Yekün", copies, amounts in words) into kept pages. The page-set
// size and copies come from `paramTkm` when it names a file, else the
// values kur writes.
InvoicePreview previewInvoice(const InvoiceLayout& layout, const InvoiceSource& source, InvoiceKind kind,
                              const QString& paramTkm);
