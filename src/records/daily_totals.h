// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/payment_kind.h"
#include "shell/durable_file.h"

#include <QDate>
#include <QString>

#include <optional>

// The day's running totals of cash, card and returns: DDMMYY + ".ttr" in
// the folder haraket, section tutar, keys nkt, kredi, iade; values are
// plain number texts with a decimal comma.
namespace DailyTotals {

QString fileName(const QDate& date);
QString path(const QString& haraketDir, const QDate& date);

using Kind = PaymentKind;
QString key(Kind kind); // "nkt", "kredi", "iade"

// A key that is missing, empty or not a number counts 0.
double read(const QString& path, Kind kind);
// The key's text as stored (empty when missing).
QString readText(const QString& path, Kind kind);
// Stores the key's text as it is; false, with the reason in `error`, when the file could not be written.
bool writeText(const QString& path, Kind kind, const QString& text, QString* error = nullptr,
               DurableFile::FolderSync folderSync = DurableFile::FolderSync::Now);

// Stores `total` for the kind; what stood there before comes back so that
// the caller can put it back when the sale could not be recorded after all.
struct Previous {
    bool fileExisted = false;
    QString text;
};
// Both leave the file as it was when they fail, and say why in `error`.
std::optional<Previous> write(const QString& path, Kind kind, double total, QString* error = nullptr);
bool restore(const QString& path, Kind kind, const Previous& previous, QString* error = nullptr);

} // namespace DailyTotals
