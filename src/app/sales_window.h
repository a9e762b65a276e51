// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialog_scan_guard.h"
#include "app/held_keys.h"
#include "app/sale_tabs_widget.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "sales/key_routing.h"
#include "sales/sales_settings.h"

#include <QMainWindow>

class ExchangeScheduler;
class HostConnection;
class PrinterService;
class QLineEdit;
class QTimer;
class RegisterController;
class SaleEntry;
class SaleFinisher;
class SalesHeaderWidget;
class SalesStatusBar;

// What the till's owner lends the sales window: the host connection
// (nullptr: no host lists, no staff) and the printers (nullptr: nothing prints).
struct TillServices {
    HostConnection* host = nullptr;
    PrinterService* printers = nullptr;
};

// The sales window "stfatura": the cashier's working window. The header
// band, the three sales on their tab strip and the status bar; every key of
// the program is seen here first and routed to its command. Lines go in and
// out through the sale entry, finished sales through the sale finisher.
class SalesWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SalesWindow(ProgramFolder folder, TillServices services = {}, QWidget* parent = nullptr);
    ~SalesWindow() override;

    // True while a sales window is open (other windows ask).
    static bool isOpen();

    // The whole available area of the screen the window is on (without a
    // window manager nobody else sizes it); on opening.
    void fitToScreen();

    // Reads the settings; on opening and after the settings change.
    void loadSettings();
    // True only while a receipt-mode save is under way.
    bool receiptMode() const;

    Sale* sale(int index) const { return m_tabs->sale(index); }
    Sale* activeSale() const { return m_tabs->activeSale(); }
    bool deleteMode() const;
    // True while shared-folder copies are under way.
    bool exchangeBusy() const;
    bool isBlinking() const;

public slots:
    // Takes new stores from the shared folder if asked, then sends the movement files.
    void runExchange();
    // "Ayarlar": the settings login, not modal.
    void openSettingsLogin();
    // "Son satış: toplam / ödenen / para üstü" in large type until the next scan.
    void showLastSale(qint64 totalKurus, qint64 paidKurus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* barcodeBox() const;
    // A sale on the screen, or a search window that may add to one: stores are not replaced.
    bool saleOpen() const;

    void runCommand(SalesCommand command);
    void runCommandNow(SalesCommand command);
    // Scans held while another window had the keys: rung up on the sale they
    // were meant for, or refused when that sale was recorded meanwhile.
    void releaseHeldScans();
    bool handleKey(QObject* watched, QKeyEvent* key);
    void focusBarcode();
    void clearCustomer();
    void setNewEdocCustomer(bool ticked);
    void openDailyTotals();
    void openCustomerWindow();
    // Ctrl+P and "Personel": the staff window; the choice goes to the status bar.
    void chooseCashier();
    void openCashBook();
    void openRegisterSettings();
    void loadParams();
    // A missing or unreadable param.tkm or data.dbs, in a message.
    void reportFolderProblems();
    void showHostStatus();
    void restoreColumnWidths();
    void storeColumnWidths();

    ProgramFolder m_folder;
    TillServices m_services;
    SettingsStore m_store;
    SalesSetup m_setup;

    SaleTabsWidget* m_tabs = nullptr;
    SalesHeaderWidget* m_header = nullptr;
    SalesStatusBar* m_statusBar = nullptr;
    ExchangeScheduler* m_exchange = nullptr;
    RegisterController* m_register = nullptr;
    SaleEntry* m_entry = nullptr;
    SaleFinisher* m_finisher = nullptr;

    HeldKeys m_heldKeys;
    DialogScanGuard m_scanGuard;
    int m_commandDepth = 0;
    bool m_swappingStores = false;
    // Counts down the register's unlock time in the header while the window waits.
    int m_salesFinished = 0; // sales cleared from the screen (recorded, or their last line gone)
    bool m_customerWindowOpen = false;
    QString m_reportedProblems;
};
