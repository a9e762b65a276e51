#pragma once

#include "config/program_folder.h"
#include "config/scale_settings.h"
#include "config/settings_store.h"
#include "records/checkout.h"
#include "records/numbering.h"
#include "records/record_type_dialog.h"
#include "sales/key_routing.h"
#include "sales/sale_model.h"
#include "sales/sale_recorder.h"
#include "sales/sale_tab_widget.h"

#include <QColor>
#include <QMainWindow>

#include <array>

class ExchangeScheduler;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class RegisterController;
class SalesHeaderWidget;
class SalesStatusBar;
class SoundPlayer;
struct EntryOutcome;
struct RegisterRecord;
struct RegisterSale;

// The sales window "stfatura": the cashier's working window. Three sales on
// a tab strip (only the first usable), the barcode box, the totals and
// payment fields, the customer fields and the command buttons; every key is
// seen here first and routed to its command. Saving goes to the checkout.
class SalesWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SalesWindow(ProgramFolder folder, QWidget* parent = nullptr);
    ~SalesWindow() override;

    // True while a sales window is open (other windows ask).
    static bool isOpen();

    const QString& registerName() const { return m_registerName; }
    QColor selectionColour() const { return m_selectionColour; }
    // While the customer or stock search window is open the stores are not replaced.
    void setSearchWindowOpen(bool open) { m_searchWindowOpen = open; }

    // Reads the settings; on opening and after the settings change.
    void loadSettings();
    // True only while a receipt-mode save is under way.
    bool receiptMode() const { return m_receiptMode; }

    SaleTab* sale(int index) const { return index >= 0 && index < 2 ? m_sales[static_cast<size_t>(index)] : nullptr; }
    SaleTab* activeSale() const;
    bool deleteMode() const { return m_deleteMode; }
    // True while shared-folder copies are under way.
    bool exchangeBusy() const;
    bool isBlinking() const;

    // Enters the product of a stock code into the active sale.
    void enterStockCode(const QString& stockCode);

public slots:
    // Takes new stores from the shared folder if asked, then sends the movement files.
    void runExchange();
    // "Ayarlar": the settings login, not modal.
    void openSettingsLogin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The fields of sale 0, 1 or 2.
    const SaleTabWidget::Fields& fields(int index) const { return m_pages[static_cast<size_t>(index)]->fields(); }
    QLineEdit* barcodeBox() const;
    bool saleOpen() const;

    void runCommand(SalesCommand command);
    bool handleBarcodeKey(QKeyEvent* key);

    void enterBarcode();
    void afterEntry(const EntryOutcome& outcome);
    void startBlinking();
    void stopBlinking();
    void armDeleteMode();
    void leaveDeleteMode();
    void deleteSelectedLine();
    void editQuantity();
    void focusBarcode();
    void editPayment(SaleTabWidget::PaymentField field);
    void clearCustomer();
    void setNewEdocCustomer(bool ticked);
    void checkInvoiceCustomer();
    void checkReturnInvoiceCustomer();
    void openDailyTotals();
    void openCustomerWindow();
    void openStockSearch();
    // Ctrl+P and "Personel": the staff window; the choice goes to the status bar.
    void chooseCashier();
    void loadParams();
    void restoreColumnWidths();
    void storeColumnWidths();
    void showInvoiceNumber();

    // F2 (receipt) and F11 (invoice): cash or card, then the checkout; F2
    // on a paired register opens the payment panel instead.
    void saveSale(bool receipt);
    // The record-type dialog and the checkout; the choice when recorded.
    std::optional<DailyTotals::Kind> recordWithDialog(int index, bool receipt);
    // What follows every recorded sale: the sale cleared, the copies started.
    void clearAfterSave(int index, const Checkout::Result& result);
    // The register reported the receipt paid.
    void recordRegisterSale(const RegisterRecord& record);
    // "Nakit [F2]" of the payment panel.
    void payWithoutRegister();
    RegisterSale registerSale(const SaleTab& sale) const;
    void openRegisterSettings();
    // F12: the return, then the checkout.
    void saveReturn();
    SaleRecorder::Inputs recordInputs();
    // Ctrl+T: the current sale on the receipt printer, whatever the setting.
    void printReceiptNow();
    void showExchangeStatus(const QString& text);

    ProgramFolder m_folder;
    SettingsStore m_store;
    WorkstationSettings m_settings;
    ParamSettings m_params;
    ScaleSettings m_scale;
    ReceiptLayoutSettings m_receipt;
    Numbering::InvoiceCounters m_invoice;
    QString m_registerName;
    QColor m_selectionColour;

    std::array<SaleTab*, 2> m_sales{};
    SaleTab* m_reduced = nullptr; // the third sale's list; nothing fills it
    std::array<SaleTabWidget*, 3> m_pages{};
    QTabWidget* m_tabs = nullptr;
    SalesHeaderWidget* m_header = nullptr;
    SalesStatusBar* m_statusBar = nullptr;

    QTimer* m_focusTimer = nullptr;
    QTimer* m_updateTimer = nullptr;

    SoundPlayer* m_foundSound = nullptr;
    SoundPlayer* m_notFoundSound = nullptr;
    ExchangeScheduler* m_exchange = nullptr;
    RegisterController* m_register = nullptr;

    bool m_searchWindowOpen = false;
    bool m_deleteMode = false;
    bool m_receiptMode = false;
    bool m_productStoreFailureTold = false;
};
