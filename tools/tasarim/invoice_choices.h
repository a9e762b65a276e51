// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Which layout each invoice kind prints with and on which printer: the
// selection files of Tsrm/default and the printer files beside the layouts.
struct InvoiceChoice {
    QString caption;       // the invoice kind, for the shop
    QString selectionFile; // its file in Tsrm/default
    QString layout;        // the layout name in Tsrm/Tsrm ("" when none is chosen)
    QString printer;       // the printer of that layout ("" when none)
};

namespace InvoiceChoices {

// Every invoice kind the till prints, as the files say now.
QList<InvoiceChoice> read(const ProgramFolder& folder);
// The layouts in Tsrm/Tsrm (every file that is not a printer file).
QStringList layoutNames(const ProgramFolder& folder);

// A selection file naming `layout`: its last line is replaced (or added),
// the lines before it stay.
QByteArray withLayout(const QByteArray& selectionFile, const QString& layout);
// A printer file naming `printer`: the printer line of its last whole pair
// is replaced, or a pair of `description` and `printer` is added.
QByteArray withPrinter(const QByteArray& printerFile, const QString& description, const QString& printer);

// Writes the files whose choice changed; files of unchanged choices keep
// their bytes. Refuses a layout chosen for two printers at once.
bool write(const ProgramFolder& folder, const QList<InvoiceChoice>& choices, QString* error);

} // namespace InvoiceChoices
