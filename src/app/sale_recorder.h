// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "records/checkout.h"
#include "records/numbering.h"
#include "register/register_sale_flow.h"
#include "sales/sale_model.h"

#include <optional>

class QWidget;

// The sales window's side of recording a sale: asks how it was settled,
// hands the sale to the checkout with what the window shows (the numbers,
// the printer, the receipt layout, the cashier) and tells the cashier what
// went wrong. The window clears the sale afterwards.
class SaleRecorder {
public:
    // What the window holds when a sale is recorded.
    struct Inputs {
        ProgramFolder folder{QString()};
        QString registerName;
        QString receiptNumber, invoiceNumber; // as shown
        QString receiptPrinter;
        bool printsReceipt = false;
        QString cardNumber; // carried by a card sale's POS file
        ReceiptLayoutSettings layout;
        QString cashierCode, cashierName;
        Numbering::InvoiceCounters* invoice = nullptr;
        PrinterService* printers = nullptr;
    };

    struct Recorded {
        DailyTotals::Kind kind = DailyTotals::Kind::Cash;
        Checkout::Result result;
    };

    // F2 (receipt) and F11 (invoice): cash or card in the record-type dialog, then the checkout.
    static std::optional<Recorded> recordWithDialog(const Sale& sale, const Inputs& in, bool receipt, QWidget* parent);
    // F12: the return in the record-type dialog, then the checkout.
    static std::optional<Checkout::Result> recordReturn(const Sale& sale, const Inputs& in, QWidget* parent);
    // The register took the payment for the sale it was sent: that sale is
    // recorded with its own cash and card fields and no daily total; the
    // register's split goes to its takings file.
    static std::optional<Checkout::Result> recordRegisterSale(const RegisterRecord& record, const Inputs& in,
                                                             bool receiptMode);
    // Ctrl+T: the sale on the receipt printer, whatever the setting.
    static void printReceipt(const Sale& sale, const Inputs& in);

private:
    static Checkout::Request request(const Sale& sale, const Inputs& in);
    static Checkout::ReceiptJob receiptJob(const Sale& sale, const Inputs& in);
    // Shows the error or the warnings; the result when the sale was recorded.
    static std::optional<Checkout::Result> report(const Checkout::Result& result);
};
