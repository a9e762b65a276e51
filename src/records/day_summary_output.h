// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/day_summary.h"

#include <QByteArray>

class ReceiptCanvas;

// The day at a glance on paper and as a spreadsheet file.

// Every figure of the summary as CSV for a spreadsheet: sections one under
// the other, ";" between fields (the decimal comma stays), Windows-1254,
// CR LF line ends.
QByteArray daySummaryCsv(const DaySummary& summary);

// The summary on a roll printer, in the fonts in force, then the document ends.
void printDaySummary(ReceiptCanvas& canvas, const DaySummary& summary);
