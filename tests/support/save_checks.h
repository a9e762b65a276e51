// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "records/daily_totals.h"
#include "shell/numbers.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// What a program folder's records must satisfy after any save, finished,
// failed or killed: movement files of whole blocks only, no receipt number
// twice, and the day's totals equal to the blocks.
struct SaveCheck {
    // Each entry names the movement file or receipt number at fault; an empty list means the
    // records passed every check.
    QStringList problems;
    int blocks = 0;
    // Sum of the amounts on every "03-TOP-" line of all HR files, held against dailyTotal at the
    // end.
    double blockTotal = 0;
    double dailyTotal = 0;
    QStringList receiptNumbers;
};

// Walks each HR* file in the folder's haraket directory line by line, with a block opened by
// "01-FIS-" or "01-SIA-" and closed by "06-SON". It then adds up the Cash, Card and Return totals
// of every .ttr file. Repeated receipt numbers, and a gap between the two sums, become problems.
inline SaveCheck checkRecords(const ProgramFolder& folder)
{
    SaveCheck check;
    const QDir haraket(folder.haraketDir());
    for (const QString& name : haraket.entryList({QStringLiteral("HR*")}, QDir::Files)) {
        QFile f(haraket.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            check.problems.append(name + QStringLiteral(": unreadable"));
            continue;
        }
        const QByteArray all = f.readAll();
        // An empty file counts as whole. Any other file must end with a complete end line, CRLF
        // included, so a write cut off in the middle of a block shows here.
        if (!all.isEmpty() && !all.endsWith("06-SON\r\n"))
            check.problems.append(name + QStringLiteral(": ends inside a block"));
        const QList<QByteArray> lines = all.split('\n');
        bool inBlock = false;
        for (const QByteArray& raw : lines) {
            if (raw.isEmpty())
                continue;
            // Lines end in CRLF; splitting on '\n' leaves the '\r' behind, and it is dropped here.
            const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
            if (line.startsWith("01-FIS-") || line.startsWith("01-SIA-")) {
                if (inBlock)
                    check.problems.append(name + QStringLiteral(": block without its end"));
                inBlock = true;
                ++check.blocks;
                // The receipt number runs from after the 7-character prefix up to the next '-'.
                // For "01-FIS-0007-x" that '-' is at 11, so this is mid(7, 4) = "0007".
                check.receiptNumbers.append(QString::fromLatin1(line.mid(7, line.indexOf('-', 7) - 7)));
            } else if (line.startsWith("03-TOP-")) {
                // An amount that does not parse counts as 0.
                check.blockTotal += Num::parseOr(QString::fromLatin1(line.mid(7)).trimmed(), 0);
            } else if (line == "06-SON") {
                inBlock = false;
            } else if (!inBlock) {
                check.problems.append(name + QStringLiteral(": line outside a block"));
            }
        }
    }
    for (const QString& name : haraket.entryList({QStringLiteral("*.ttr")}, QDir::Files)) {
        for (DailyTotals::Kind kind : {DailyTotals::Kind::Cash, DailyTotals::Kind::Card, DailyTotals::Kind::Return})
            check.dailyTotal += DailyTotals::read(haraket.filePath(name), kind);
    }
    // Each use after the first is reported once, so a number used three times gives two problems.
    QStringList seen;
    for (const QString& number : std::as_const(check.receiptNumbers)) {
        if (seen.contains(number))
            check.problems.append(QStringLiteral("receipt number used twice: ") + number);
        seen.append(number);
    }
    // Both sides are sums of doubles, so they are compared with a tolerance of 0.001 rather than
    // exactly; the message shows two decimals.
    if (qAbs(check.dailyTotal - check.blockTotal) > 0.001)
        check.problems.append(QStringLiteral("daily total %1 differs from the blocks %2")
                                  .arg(check.dailyTotal, 0, 'f', 2)
                                  .arg(check.blockTotal, 0, 'f', 2));
    return check;
}
