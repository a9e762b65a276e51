// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/setting_text.h"
#include "config/settings_store.h"
#include "printing/receipt_canvas.h"
#include "sales/sale_model.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

// Word wrapping at a width in millimetres: the lines a text box of that
// width would show. An empty text is one empty line.
QStringList wrapText(const QString& text, double widthMm, const std::function<double(const QString&)>& measure);

// The marked-up form of wrapped lines: each line preceded by "<\?\>", then
// "<\?\>", "<\?\>" and the count framed by "<*say*>".
QString wrappedLinesText(const QStringList& lines);

// What a receipt shows besides the layout.
struct ReceiptData {
    QString fisno;
    QDateTime when;
    QList<SaleLine> lines;
    QString subtotal, vatTotal, grandTotal, handedOver, change;
    QString cashierCode, cashierName;
};

// The whole receipt from the layout store's texts, drawn on the canvas.
void printReceipt(ReceiptCanvas& canvas, const ReceiptLayoutSettings& layout, const ReceiptData& data);
