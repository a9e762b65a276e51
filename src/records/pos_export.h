// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"

#include <QByteArray>
#include <QString>

// The POS receipt file: the last receipt-mode sale as semicolon-separated
// lines for another program at the till, in posfis/<register>, copied to
// the export folder.
namespace PosExport {

// The file's bytes: "SATIS;" lines with the product name in CP857 inside an
// otherwise Windows-1254 file, CR LF, and the payment line for "kredi" or
// "nakit". False, with `bytes` untouched, when a quantity or price is not a number.
bool build(const QList<SaleLine>& lines, const QString& odemetipi, const QString& kredino, const QString& cardAmount,
           QByteArray* bytes, QString* error = nullptr);

QString localPath(const QString& posfisDir, const QString& registerName);

// Writes the file whole (or leaves the old one); false, with the reason in
// `error`, when it could not be written.
bool write(const QString& posfisDir, const QString& registerName, const QByteArray& bytes, QString* error = nullptr);

// Takes the local file out of the way after a sale whose own file could not
// be written, so that it is never sent as that sale's: removed, or emptied
// where it cannot be removed. Empty when done, else what stands in the way.
QString discard(const QString& posfisDir, const QString& registerName);

// The local file to the export folder, replacing a copy there. A missing or
// empty local file (no receipt to send) is not copied.
bool copyToExport(const QString& posfisDir, const QString& registerName, const QString& exportDir,
                  QString* error = nullptr);

} // namespace PosExport
