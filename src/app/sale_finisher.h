// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/sale_recorder.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "records/checkout.h"
#include "records/numbering.h"

#include <QObject>

#include <optional>

class ExchangeScheduler;
class PrinterService;
class QWidget;
class RegisterController;
class SaleTabsWidget;
class SalesHeaderWidget;
class SalesStatusBar;
struct RegisterRecord;
struct RegisterSale;
struct SalesSetup;

// The keys that finish the sale on the current tab: F2 and F11 through the
// record-type dialog (F2 on a paired register through its payment panel),
// F12, the register's own report that a receipt was paid, Ctrl+T, and the
// invoices printed with F4 and F7. After
// a recorded sale the next numbers are shown, the sale is cleared and the
// copies to the shared and export folders start.
class SaleFinisher : public QObject {
    Q_OBJECT
public:
    // The parts of the sales window a finished sale reads and changes.
    struct Parts {
        SalesHeaderWidget* header = nullptr;
        SaleTabsWidget* tabs = nullptr;
        SalesStatusBar* statusBar = nullptr;
        RegisterController* registerController = nullptr;
        ExchangeScheduler* exchange = nullptr;
        PrinterService* printers = nullptr; // receipts and invoices print here
    };

    // `setup` belongs to the window; `window` parents the dialogs.
    SaleFinisher(ProgramFolder folder, const SalesSetup* setup, const Parts& parts, QWidget* window);

    // True only while a receipt-mode save is under way.
    bool receiptMode() const { return m_receiptMode; }

    // F2 (receipt) and F11 (invoice).
    void saveSale(bool receipt);
    // F12: the return, through the register when its settings say so.
    void saveReturn();
    // F4 (sales invoice) and F7 (return invoice) from the sale on the screen.
    void printInvoice(bool returnInvoice);
    // Ctrl+T: the first sale on the receipt printer, whatever the setting.
    void printReceiptNow();
    // The invoice number for the active sale's customer kind, in the header:
    // the number of its printed sales invoice (return invoice for `forReturn`)
    // or the next one.
    void showInvoiceNumber(bool forReturn = false);
    // At start: a sale a crash left on the register goes back on the first
    // sale, to be paid or cancelled there, and the cashier is told.
    void restoreSentSale();

signals:
    // The barcode box should have the focus again.
    void focusWanted();

private:
    // The record-type dialog and the checkout; the choice when recorded.
    std::optional<DailyTotals::Kind> recordWithDialog(int index, bool receipt);
    void clearAfterSave(int index, const Checkout::Result& result);
    // False, with a message, when an amount is too wide for the movement file.
    bool fitsMovementFile(const Sale& sale) const;
    // A confirmed return leaves an empty sale without customer kind.
    void clearReturn(int index);
    // Without a register name nothing is recorded: says why, true when refused.
    bool refusedWithoutRegisterName();
    void recordRegisterSale(const RegisterRecord& record);
    // "Nakit [F2]" of the payment panel.
    void payWithoutRegister();
    RegisterSale registerSale(const Sale& sale) const;
    SaleRecorder::Inputs recordInputs(bool forReturn = false);
    // The number an invoice of `sale` is printed under, stored as used.
    std::optional<QString> takeInvoiceNumber(Sale& sale, bool returnInvoice);

    ProgramFolder m_folder;
    SettingsStore m_store;
    const SalesSetup* m_setup;
    Parts m_parts;
    QWidget* m_window;
    Numbering::InvoiceCounters m_invoice;
    bool m_receiptMode = false;
    int m_registerTab = 0; // the sale that went to the register
};
