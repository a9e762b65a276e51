// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>

// Where a page printer draws: whole pages of a fixed size, everything placed
// in millimetres from the page's top left corner. Invoices print through it;
// tests record what is drawn or render to PDF.
class PageCanvas {
public:
    enum Align { AlignLeft, AlignCenter, AlignRight };
    enum VAlign { VAlignMiddle, VAlignTop };
    struct Font {
        QString family;
        double pointSize = 9;
        bool bold = false;
    };

    virtual ~PageCanvas() = default;
    // Starts the next page; the first call starts the first one.
    virtual void beginPage() = 0;
    // Text inside a box, wrapped at its width, cut at its edges.
    virtual void drawText(const QRectF& boxMm, const QString& text, const Font& font, Align align, VAlign valign) = 0;
    // Text made to fit its box whole: wrapped at its width, then in a
    // smaller font down to a floor, then shortened in the middle with an
    // ellipsis so that its end stays visible. `oneLine` text (an amount) is
    // never wrapped, only made smaller. A canvas that cannot measure text
    // draws it as drawText does.
    virtual void drawFittedText(const QRectF& boxMm, const QString& text, const Font& font, Align align,
                                VAlign valign, bool oneLine)
    {
        (void)oneLine;
        drawText(boxMm, text, font, align, valign);
    }
    virtual void drawLine(const QLineF& lineMm, double widthMm) = 0;
    // Hands the document over (a file is written whole or not at all);
    // false with the reason when that failed. Without it nothing is printed.
    virtual bool finish(QString* error) = 0;
};
