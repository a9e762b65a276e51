// SPDX-License-Identifier: GPL-3.0-or-later
// The sales window's commands: what each key or button of the till runs,
// scans held over another window, and the windows the till opens.
#include "app/sales_window.h"

#include "app/sale_entry.h"
#include "app/sale_finisher.h"
#include "app/sales_header_widget.h"
#include "app/sales_status_bar.h"
#include "cashbook/cash_book_window.h"
#include "config/admin_login_dialog.h"
#include "config/settings_login_dialog.h"
#include "customers/customer_list_window.h"
#include "customers/staff_window.h"
#include "records/daily_totals_window.h"
#include "records/exchange_scheduler.h"
#include "register/register_controller.h"
#include "register/register_settings_window.h"
#include "shell/message.h"

#include <QApplication>

// The depth counter covers the command and any dialogs it opens. A releaseHeldScans reached
// meanwhile, from the Hide filter or a nested command, waits until the outermost command returns,
// and then this call releases the scans.
void SalesWindow::runCommand(SalesCommand command)
{
    ++m_commandDepth;
    runCommandNow(command);
    --m_commandDepth;
    releaseHeldScans();
}

void SalesWindow::releaseHeldScans()
{
    // Nothing is released while a command runs or a modal dialog is up; with no held scans it does
    // nothing, and the focus is left as it is.
    if (m_commandDepth > 0 || QApplication::activeModalWidget() || !m_scanGuard.hasHeld())
        return;
    QStringList refused;
    for (const DialogScanGuard::Held& held : m_scanGuard.takeHeld()) {
        // For example, a scan held at count 3 after the sale was recorded (count 4) is refused and
        // named in the message; at an unchanged count it is typed into the box as if scanned
        // there.
        if (held.salesFinished != m_salesFinished)
            refused.append(held.barcode);
        else
            DialogScanGuard::typeScanInto(barcodeBox(), held.barcode);
    }
    if (!refused.isEmpty())
        showMessage(QStringLiteral("Önce kaydı tamamlayın: kayıt sırasında okutulan %1 barkodu satışa eklenmedi.\n"
                                   "Lütfen ürünü yeniden okutunuz.")
                        .arg(refused.join(QStringLiteral(", "))),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    focusBarcode();
}

void SalesWindow::runCommandNow(SalesCommand command)
{
    // The register's refusal is checked before every command, so a sale held on the register
    // cannot be changed through any key.
    if (m_register->refuses(command)) {
        showPlainMessage(m_register->heldSaleText());
        return;
    }
    switch (command) {
    case SalesCommand::FocusBarcode: focusBarcode(); break;
    case SalesCommand::ReceiptSave: m_finisher->saveSale(true); break;
    case SalesCommand::Quantity: m_entry->editQuantity(); break;
    case SalesCommand::InvoicePrint: m_finisher->printInvoice(false); break;
    case SalesCommand::InvoiceSave: m_finisher->saveSale(false); break;
    case SalesCommand::CashShare: m_tabs->editPayment(Sale::PaymentBox::Cash); break;
    case SalesCommand::CardShare: m_tabs->editPayment(Sale::PaymentBox::Card); break;
    case SalesCommand::CashHandedOver: m_tabs->editPayment(Sale::PaymentBox::HandedOver); break;
    case SalesCommand::ReturnInvoicePrint: m_finisher->printInvoice(true); break;
    case SalesCommand::ReturnSave: m_finisher->saveReturn(); break;
    case SalesCommand::SelectUp:
    case SalesCommand::SelectDown:
        if (Sale* s = activeSale())
            s->moveSelection(command == SalesCommand::SelectUp); // the page repaints the band
        break;
    case SalesCommand::LeaveDeleteMode: m_entry->leaveDeleteMode(); break;
    case SalesCommand::DeleteLine:
        // Cash is reset on both sales before the delete, whichever tab is showing.
        sale(0)->resetCash();
        sale(1)->resetCash();
        m_entry->deleteSelectedLine();
        break;
    case SalesCommand::ForcedReceipt: m_finisher->printReceiptNow(); break;
    case SalesCommand::CopyPosFile: m_exchange->copyPosFile(); break;
    case SalesCommand::CashBook: openCashBook(); break;
    case SalesCommand::Administrator: openDailyTotals(); break;
    case SalesCommand::CustomerWindow: openCustomerWindow(); break;
    case SalesCommand::StockSearch: m_entry->searchStock(); break;
    case SalesCommand::ConnectRegister: m_register->connectRegister(); break;
    case SalesCommand::StaffSelection: chooseCashier(); break;
    case SalesCommand::NextSaleTab: m_tabs->switchSale(1); break;
    case SalesCommand::PreviousSaleTab: m_tabs->switchSale(-1); break;
    case SalesCommand::CancelRegisterReceipt:
    case SalesCommand::PayCash:
    case SalesCommand::PosSale:
    case SalesCommand::PosCash:
    case SalesCommand::Bank1:
    case SalesCommand::Bank2:
    case SalesCommand::Bank3:
    case SalesCommand::PayReturn: m_register->runCommand(command); break;
    default:
        break; // commands of windows the till does not have yet
    }
}

void SalesWindow::openSettingsLogin()
{
    SettingsLoginDialog::showLogin(m_folder, m_services.host, this);
}

void SalesWindow::openDailyTotals()
{
    // The totals window opens only after a successful administrator login; the focus returns to
    // the barcode box either way.
    if (AdminLoginDialog::run(m_folder, this)) {
        DailyTotalsWindow totals(m_folder, m_services.printers, this);
        totals.exec();
    }
    focusBarcode();
}

void SalesWindow::openCustomerWindow()
{
    // The flag is set for as long as the modal window runs, so saleOpen stays true and no store
    // swap happens under the customer list.
    m_customerWindowOpen = true;
    CustomerListWindow customers(m_folder, activeSale(), m_tabs->selectionColour(),
                                 [this] { m_exchange->sendCustomers(); }, this);
    customers.setProperty("takesScans", true); // its search box takes what is typed or scanned
    customers.exec();
    m_customerWindowOpen = false;
    m_finisher->showInvoiceNumber(); // the sale's customer shows its markers itself
    focusBarcode();
}

void SalesWindow::chooseCashier()
{
    StaffWindow staff(m_services.host, m_setup.choosesStaffByCode(), this);
    // The cashier changes only on Accepted with a chosen person; a cancel keeps the one shown.
    if (staff.exec() == QDialog::Accepted && staff.chosen())
        m_statusBar->setCashier(staff.chosen()->code, staff.chosen()->name);
    focusBarcode();
}

void SalesWindow::openCashBook()
{
    CashBookWindow::run(m_folder, m_setup.cashBookAddress(), this);
    focusBarcode();
}

void SalesWindow::openRegisterSettings()
{
    // The register bridge is restarted before the settings window opens.
    m_register->restartBridge();
    RegisterSettingsWindow settings(m_folder, this);
    settings.exec();
    focusBarcode();
}
