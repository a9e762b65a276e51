// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The per-day record of finished sales that the accounting side imports:
// "HR" + DDMMYY + "." + register name in the folder haraket, Windows-1254,
// CR LF, one block per sale appended.
namespace MovementFile {

QString fileName(const QDate& date, const QString& registerName);

// What a block is built from, as the sales window shows it.
struct SaleRecord {
    QString fisno;
    QDateTime when;
    SaleCustomer customer; // tag = customer kind
    QString ftno;
    QList<SaleLine> lines;
    QString grandTotal, cash, card;
};

// The block's content from a sale on the window.
SaleRecord fromSale(const Sale& tab, const QString& fisno, const QString& ftno, const QDateTime& when);

// Appends the sale's block (or its return block) to the day's file of the
// register in haraketDir, whole and on the disk, or not at all; a sale whose
// amounts do not fit their fields is refused.
bool record(const QString& haraketDir, const QString& registerName, const SaleRecord& sale, bool asReturn,
            QString* error = nullptr);

// A text as a block holds it: a line break becomes a space, and the marker
// "<#>" that separates the header's fields never stands inside one.
QString fieldText(const QString& text);

// False, with a message for the cashier, when an amount of the sale is wider
// than its fixed field: such a sale is refused, an amount is never cut.
bool fitsFields(const SaleRecord& sale, QString* error = nullptr);

// A text cut to `width` characters or filled up with spaces on the right
// (the fixed-width fields of the movement and POS files).
QString field(const QString& text, int width);

// "01-FIS-" header with the nine customer fields, "02-SAT-" lines of 227
// characters, totals and "06-SON", each line ended by CR LF, in Windows-1254.
QByteArray saleBlock(const SaleRecord& sale);
// The record of a confirmed return: the same block under an "01-SIA-"
// header that carries 24 empty markers instead of customer fields.
QByteArray returnBlock(const SaleRecord& sale);

// The bytes to append to the file at `path` for `block`: the block itself,
// or, when the file ends inside a line (cut short outside this program), a
// line end first, so that the block's header starts a line of its own and
// a reader finds it.
QByteArray onFreshLine(const QString& path, const QByteArray& block);

} // namespace MovementFile
