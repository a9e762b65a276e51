// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <Qt>

#include <optional>

// The commands the sales window's keys reach.
enum class SalesCommand {
    // normal mode
    FocusBarcode, StockSearch, ReceiptSave, Quantity, InvoicePrint, CustomerWindow, InvoiceSave,
    CashShare, CardShare, CashHandedOver, ReturnInvoicePrint, ReturnSave, SelectUp, SelectDown,
    LeaveDeleteMode, DeleteLine, ForcedReceipt, CashBook, CopyPosFile, Administrator, ConnectRegister,
    StaffSelection, NextSaleTab, PreviousSaleTab,
    // payment mode (register payment panel shown)
    CancelRegisterReceipt, PayCash, PosSale, PosCash, Bank1, Bank2, Bank3, PayReturn,
};

struct KeyContext {
    bool paymentMode = false; // odemepaneliacik = 1
    int tab = 0;              // active tab index
    bool deleteMode = false;  // silmemodu = 1
    bool posSaleEnabled = false;
    bool recordVisible = true;  // "Nakit [F2]"
    bool posCashVisible = true; // "Pos Nakit [F4]"
    bool cancelEnabled = true;  // "İptal (Esc)"
    bool bankVisible[3] = {false, false, false};
    bool returnVisible = false;
};

// The command a key reaches before the focused field sees it, or nothing
// (the key then goes to the field). Function keys, arrows, Esc, Tab and
// Delete count whatever Shift, Ctrl or Alt are held; Ctrl combinations need
// exactly Ctrl.
std::optional<SalesCommand> routeKey(int key, Qt::KeyboardModifiers modifiers, const KeyContext& context);

// The command buttons of a sale page, in the order shown: caption, the
// command it runs and its objectName stem (the page number is added).
struct SalesButton {
    const char* caption;
    SalesCommand command;
    const char* name;
};
const QList<SalesButton>& salesButtons();
