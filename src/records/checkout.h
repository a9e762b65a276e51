// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "records/numbering.h"
#include "records/receipt.h"
#include "records/register_takings.h"
#include "shell/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class PrinterService;

// The whole road of a finished sale, from the moment the cashier has said
// how it was settled: numbers, daily total, movement block, receipt and POS
// file. The steps run in an order that a crash at any point leaves the
// files consistent:
//   1. the next receipt number (and the invoice counter) are stored first,
//      so a crash leaves a gap and never a number used twice;
//   2. a note of the save in progress (kayit.tkm) says which block and
//      which total belong together, with the total as it stood;
//   3. the day's total is written;
//   4. the block is appended whole or not at all, then the register's
//      takings line of a sale the register was paid for, and the note is
//      removed.
// A save interrupted between 2 and 4 is finished (whole block: its total
// and takings line) or taken back (no block, or part of one) from the note
// at the next start. A save
// that fails before its block stands puts every file back as it was, and
// the sale stays on the screen to be saved again.
class Checkout {
public:
    Checkout(ProgramFolder folder, QString registerName);

    struct ReceiptJob {
        PrinterService* printers = nullptr; // the installed printers
        QString printerName;                // a PDF name with its full path
        ReceiptLayoutSettings layout;
        ReceiptData data;
    };

    struct PosFileJob {
        PosFileJob(QString kind, QString number, QString amount = QString())
            : paymentKind(std::move(kind)), cardNumber(std::move(number)), cardAmount(std::move(amount))
        {
        }
        QString paymentKind; // "nakit", "kredi"
        QString cardNumber;  // kredino of param.tkm
        QString cardAmount;  // what the card paid; empty: the sale's card field
    };

    struct Request {
        MovementFile::SaleRecord sale;
        bool asReturn = false;
        // The record-type choice and what the day's total of that kind grows
        // by; none when the register took the payment.
        std::optional<DailyTotals::Kind> dailyTotal;
        Money amount;
        // What the register took for the sale: its line joins the block.
        std::optional<RegisterTakings::Receipt> takings;
        // The invoice counter of the sale's customer kind is stored (not for
        // a return).
        Numbering::InvoiceCounters* invoice = nullptr;
        std::optional<ReceiptJob> receipt;
        std::optional<PosFileJob> posFile;
    };

    struct Result {
        bool recorded = false;
        QString error;             // why nothing was recorded, for the cashier
        QStringList warnings;      // recorded, but a later step did not succeed
        QString nextReceiptNumber; // the number to show for the next sale
        bool posFileWritten = false;
    };

    Result record(const Request& request) const;

    // Prints a receipt on the named one of the job's printers; a warning text
    // when it could not.
    static QString printReceipt(const ReceiptJob& job);

    // Finishes a save that a crash interrupted, from its note: a whole block
    // gets its total, a partial block is cut off. True when there was nothing
    // to do or the repair is done.
    bool repairInterruptedSave(QString* error = nullptr) const;
    // At the till's start: the temporary files a crash or a kill left in the
    // program folder, haraket and posfis go, then an interrupted save is
    // settled as repairInterruptedSave says.
    bool settleAfterStart(QString* error = nullptr) const;

    // The note of a save in progress.
    QString notePath() const;

private:
    bool storeNumbers(const Request& request, QString* nextReceipt, QString* error) const;
    // Keeps the noted total (the block stands) or puts the old one back and
    // cuts off any part of the block, then removes the note.
    bool settleNote(bool blockStands, QString* error) const;

    ProgramFolder m_folder;
    SettingsStore m_store;
    QString m_registerName;
};
