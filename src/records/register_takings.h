// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

// What the fiscal register itself took for each receipt it reported paid:
// "OKC" + DDMMYY + "." + register name in the folder haraket, Windows-1254,
// CR LF, one line per receipt: "receipt;cash;bank1;bank2;bank3" with amounts
// in kuruş as plain Turkish number text ("17,00"). The movement block of such
// a sale carries the window's fields, as a dialog save does; this file is
// ours alone (no peer reads it, the exchange never copies it), so the day
// summary can still show what the register took.
namespace RegisterTakings {

struct Receipt {
    QString number;      // the till's receipt number (fisno)
    qint64 cash = 0;     // kuruş
    qint64 banks[3] = {0, 0, 0};
    qint64 card() const { return banks[0] + banks[1] + banks[2]; }
    qint64 total() const { return cash + card(); }
};

QString fileName(const QDate& date, const QString& registerName);

// The line of one receipt, CR LF ended, in Windows-1254.
QByteArray line(const Receipt& receipt);

// Appends the receipt's line whole or not at all (DurableFile::append).
bool append(const QString& haraketDir, const QString& registerName, const QDate& date, const Receipt& receipt,
            QString* error = nullptr);

// The receipts of a day's file; a line that is not in this layout is left
// out and counted in `unreadLines`. A missing file is an empty day.
QList<Receipt> read(const QString& path, int* unreadLines = nullptr);

} // namespace RegisterTakings
