// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where a receipt is drawn: a page measured in millimetres with a current
// line, the way a roll printer is driven. The real one prints through the
// system's printing service; tests render to PDF.
class ReceiptCanvas {
public:
    virtual ~ReceiptCanvas() = default;
    // An empty name keeps the font name in force.
    virtual void setFont(const QString& name, int pointSize, bool bold) = 0;
    virtual double textWidthMm(const QString& text) const = 0;
    virtual double lineY() const = 0;
    virtual void setLineY(double mm) = 0;
    // Prints at x on the current line, then moves to the next line.
    virtual void printLine(double xMm, const QString& text) = 0;
    // What is printed from beginRow() to endRow() stays on one page.
    virtual void beginRow() {}
    virtual void endRow() {}
    // Sends the document to the printer.
    virtual void endDocument() = 0;
};
