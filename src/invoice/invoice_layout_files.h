// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The small text files that say which layout an invoice uses and on which
// printer: a selection file per invoice kind in Tsrm/default (its last line
// names the layout) and, beside each layout in Tsrm/Tsrm, a printer file
// named after the layout with ".aln" added (pairs of lines, the second line
// of the last whole pair is the printer). Windows-1254, CR LF.
namespace InvoiceLayoutFiles {

// The selection file of a sales invoice of the customer kind: "1" e-invoice,
// "2" e-archive, "3" new e-document customer, anything else the plain one.
QString salesSelectionFile(const QString& kind);
QString returnSelectionFile();

// The lines of a file as a Windows program reads them one by one: each ends
// at CR LF (or a lone CR or LF); an end at the very end adds no empty line.
QStringList readLines(const QByteArray& bytes);

// The layout name a selection file gives: its last line ("" when it has none).
QString layoutName(const QByteArray& selectionFile);
// The printer a printer file gives: the second line of its last whole pair.
QString printerName(const QByteArray& printerFile);

struct Choice {
    QString layoutPath;  // empty when the selection file could not be read
    QString printerName; // empty when no printer could be read
};
// Reads the selection file, then the printer file of the layout it names.
// A file that cannot be read ends the choice with what was read so far.
Choice resolve(const ProgramFolder& folder, const QString& selectionFile);

// The bytes kur writes: a selection file naming `layout`, and a printer
// file whose one pair holds `description` and `printer`.
QByteArray selectionFileBytes(const QString& layout);
QByteArray printerFileBytes(const QString& description, const QString& printer);

} // namespace InvoiceLayoutFiles
