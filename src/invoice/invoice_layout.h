// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/page_canvas.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A label of a layout section: a box placed in millimetres from the
// section's top and the page's left edge, with its text, font, alignment and
// the frame lines drawn on its edges. A label whose tag names an invoice
// field shows that field instead of its text.
struct InvoiceLabel {
    QRectF boxMm;
    QString text;
    QString tag;
    PageCanvas::Font font;
    PageCanvas::Align align = PageCanvas::AlignLeft;
    PageCanvas::VAlign valign = PageCanvas::VAlignMiddle;
    QString frame;            // any of the letters L, T, R, B: the edges drawn
    double lineWidthMm = 0.2;
};

struct InvoiceSection {
    double heightMm = 0;
    QList<InvoiceLabel> labels;
};

// An invoice layout: a page, the page header drawn at the top of every page,
// the detail drawn once per record below it, the page footer at the bottom.
struct InvoiceLayout {
    QSizeF pageMm{210, 297};
    double topMarginMm = 0;
    double bottomMarginMm = 0;
    InvoiceSection pageHeader, detail, pageFooter;
};

namespace InvoiceLayoutFormat {

// The JSON layout format (docs/layouts.md). False with the reason for
// anything that is not a whole, sensible layout.
bool parse(const QByteArray& bytes, InvoiceLayout* layout, QString* error);
// Reads a layout file; the error names the file.
bool load(const QString& path, InvoiceLayout* layout, QString* error);
QByteArray write(const InvoiceLayout& layout);

} // namespace InvoiceLayoutFormat
