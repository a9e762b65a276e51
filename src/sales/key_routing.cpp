// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/key_routing.h"

namespace {

// A payment key acts only while its button is shown and enabled.
std::optional<SalesCommand> paymentKey(int key, Qt::KeyboardModifiers modifiers, const KeyContext& c)
{
    // Only Shift, Ctrl, Alt and Meta are kept, so the keypad modifier does not spoil the
    // exact-Ctrl test.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl+X is tested before the switch, so it reconnects from the payment panel too. The
    // function keys below ignore modifiers.
    if (key == Qt::Key_X && held == Qt::ControlModifier)
        return SalesCommand::ConnectRegister; // a lost link is connected again from the panel
    // A key acts only when its button flag allows it. nullopt lets the key fall through to the
    // focused field.
    switch (key) {
    case Qt::Key_Escape: return c.cancelEnabled ? std::optional(SalesCommand::CancelRegisterReceipt) : std::nullopt;
    case Qt::Key_F2: return c.recordVisible ? std::optional(SalesCommand::PayCash) : std::nullopt;
    case Qt::Key_F3: return c.posSaleEnabled ? std::optional(SalesCommand::PosSale) : std::nullopt;
    case Qt::Key_F4: return c.posCashVisible ? std::optional(SalesCommand::PosCash) : std::nullopt;
    case Qt::Key_F5: return c.bankVisible[0] ? std::optional(SalesCommand::Bank1) : std::nullopt;
    case Qt::Key_F6: return c.bankVisible[1] ? std::optional(SalesCommand::Bank2) : std::nullopt;
    case Qt::Key_F7: return c.bankVisible[2] ? std::optional(SalesCommand::Bank3) : std::nullopt;
    case Qt::Key_F8: return c.returnVisible ? std::optional(SalesCommand::PayReturn) : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<SalesCommand> routeKey(int key, Qt::KeyboardModifiers modifiers, const KeyContext& c)
{
    // While the payment panel is shown, only payment keys act; normal keys such as F6 reach the
    // field instead.
    if (c.paymentMode)
        return paymentKey(key, modifiers, c);

    // Only tabs 0 and 1 are sale pages. On any other tab the onSale keys return nullopt, while F6,
    // arrows, Tab, Esc and Delete still act.
    const bool saleTab = c.tab == 0 || c.tab == 1;
    auto onSale = [saleTab](SalesCommand command) {
        return saleTab ? std::optional(command) : std::nullopt;
    };
    switch (key) {
    // Shift+Tab may arrive as Key_Backtab, so Ctrl with either form, or with Shift held, turns
    // backwards. Without Ctrl both keys focus the barcode field.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab and Ctrl+Shift+Tab turn the sale tabs, as in other tabbed programs.
        if (modifiers & Qt::ControlModifier)
            return key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) ? SalesCommand::PreviousSaleTab
                                                                              : SalesCommand::NextSaleTab;
        return SalesCommand::FocusBarcode;
    case Qt::Key_F6: return SalesCommand::StockSearch;
    case Qt::Key_F2: return onSale(SalesCommand::ReceiptSave);
    case Qt::Key_F3: return onSale(SalesCommand::Quantity);
    case Qt::Key_F4: return onSale(SalesCommand::InvoicePrint);
    case Qt::Key_F5: return onSale(SalesCommand::CustomerWindow);
    case Qt::Key_F11: return onSale(SalesCommand::InvoiceSave);
    case Qt::Key_F8: return onSale(SalesCommand::CashShare);
    case Qt::Key_F9: return onSale(SalesCommand::CardShare);
    case Qt::Key_F10: return onSale(SalesCommand::CashHandedOver);
    case Qt::Key_F7: return onSale(SalesCommand::ReturnInvoicePrint);
    case Qt::Key_F12: return onSale(SalesCommand::ReturnSave);
    case Qt::Key_Up: return SalesCommand::SelectUp;
    case Qt::Key_Down: return SalesCommand::SelectDown;
    case Qt::Key_Escape: return SalesCommand::LeaveDeleteMode;
    // Delete removes a line only in delete mode; otherwise the field gets the key.
    case Qt::Key_Delete: return c.deleteMode ? std::optional(SalesCommand::DeleteLine) : std::nullopt;
    default: break;
    }

    // The keypad counts as no modifier: its 1 types, Ctrl with it copies.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Exactly Ctrl is required, so Ctrl+Shift+K or Alt+Ctrl+K returns nullopt.
    if (held != Qt::ControlModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_T: return SalesCommand::ForcedReceipt;
    case Qt::Key_K: return SalesCommand::CashBook;
    // Because the keypad modifier was masked off above, Ctrl with keypad 1 copies just as the
    // top-row 1 does.
    case Qt::Key_1: return SalesCommand::CopyPosFile;
    case Qt::Key_Y: return SalesCommand::Administrator;
    case Qt::Key_X: return SalesCommand::ConnectRegister;
    case Qt::Key_P: return SalesCommand::StaffSelection;
    default: return std::nullopt;
    }
}

const QList<SalesButton>& salesButtons()
{
    // The list is built once and the same reference is returned on each call. Its bracketed keys
    // match routeKey, and some commands, such as Ctrl+T and Ctrl+X, have no button here.
    static const QList<SalesButton> buttons{
        {"Kaydet / Fiş Yazdır [F2]", SalesCommand::ReceiptSave, "kaydet"},
        {"Miktar Girişi [F3]", SalesCommand::Quantity, "miktar"},
        {"Satış Faturası Yazdır [F4]", SalesCommand::InvoicePrint, "fatyaz"},
        {"     Cari Kart       [F5]", SalesCommand::CustomerWindow, "carikart"},
        {"  Stok Kartı    [F6]", SalesCommand::StockSearch, "stokkart"},
        {"İade Faturası Yazdır [F7]", SalesCommand::ReturnInvoicePrint, "iadeyaz"},
        {"        Nakit         [F8]", SalesCommand::CashShare, "nakit"},
        {"    Kredi Kartı     [F9]", SalesCommand::CardShare, "kredi"},
        {"Para Girişi  [F10]", SalesCommand::CashHandedOver, "para"},
        {"Satış Faturası Kaydet [F11]", SalesCommand::InvoiceSave, "fatkaydet"},
        {"İade Faturası Kaydet [F12]", SalesCommand::ReturnSave, "iadekaydet"},
        {"Kasa Defteri [Ctrl+K]", SalesCommand::CashBook, "kasadefter"},
        {"  Yönetici    [Ctrl+Y]", SalesCommand::Administrator, "yonetici"},
        {"Personel  [Ctrl+P]", SalesCommand::StaffSelection, "personel"},
    };
    return buttons;
}
