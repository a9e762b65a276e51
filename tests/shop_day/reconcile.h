// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/money.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The books of a simulated shop day checked against what the day did,
// from the files alone: the program folder, the shared folder and the
// driver's ledger of the sales it rang up.
namespace ShopDay {

// Quantities by barcode, in hundredths (quantities are read as amounts).
using Lines = QMap<QString, qint64>;

// One movement block as the accounting side reads it.
struct Block {
    QString file;
    int line = 0;
    bool isReturn = false;
    QString receipt;
    QString invoice;
    Lines lines;
    int saleLines = 0;
    Money lineSum, total, cash, card;
};

// A sale of the ledger: "finished" (acknowledged on the screen),
// "uncertain" (the till was killed during its save), "abandoned" (killed
// before its save began); kind "cash" or "card".
struct LedgerSale {
    int number = 0;
    QString state;
    QString receipt;
    QString kind;
    Lines lines;
    QString steps;
};

struct Ledger {
    QString seed;
    QList<LedgerSale> sales;
    QMap<QString, int> faults;
    qint64 memoryFirstKb = 0;
    qint64 memoryLastKb = 0;
    QStringList problems; // what the driver saw go wrong while it drove
};

struct Report {
    QStringList problems;
    int blocks = 0;
    int finished = 0;
    int uncertain = 0;
    int uncertainRecorded = 0;
};

// The blocks of one movement file; what is wrong with its form goes to `problems`.
QList<Block> readBlocks(const QString& path, QStringList* problems);
Ledger readLedger(const QString& path, QStringList* problems);
// `exportDir`: where the POS file is copied (empty: not checked).
Report reconcile(const QString& programDir, const QString& sharedDir, const QString& exportDir, const Ledger& ledger,
                 qint64 memoryBoundKb);
// The short report: one line of figures, one line per difference, a verdict.
QString describe(const Ledger& ledger, const Report& report);

} // namespace ShopDay
