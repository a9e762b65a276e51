// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "register/register_sale_flow.h"
#include "sales/key_routing.h"

#include <QObject>
#include <QStringList>

class QColor;
class QStackedWidget;
class QTimer;
class QWidget;
class RegisterBridge;
class RegisterPaymentPanel;

// The sales window's side of the register: owns the bridge, the sale and
// payment flow, the payment panel and the register timers (connecting 3 s
// after opening, the 20-second unlock, the payment poll), hands every
// bridge message, key and button to the flow and carries out what the flow
// asks. Recording a sale is left to the window (recordRequested).
class RegisterController : public QObject {
    Q_OBJECT
public:
    struct Times {
        int connectDelayMs = RegisterSaleFlow::kConnectDelayMs;
        int unlockMs = RegisterSaleFlow::kUnlockMs;
        int paymentIntervalMs = RegisterSaleFlow::kPaymentIntervalMs;
    };
    // Tests shorten the times, and pass arguments to the started bridge, for
    // every controller made afterwards.
    static void setTimes(const Times& times);
    static void setBridgeArguments(const QStringList& arguments);

    // Starts the bridge program of the folder and the connect timer.
    RegisterController(const ProgramFolder& folder, QWidget* window);
    ~RegisterController() override;

    // The tab area and the payment panel on one stack, for the window's
    // layout: the panel takes the tab area's place while it is open.
    QWidget* hostPanel(QWidget* tabArea);
    RegisterPaymentPanel* panel() const { return m_panel; }

    bool paired() const { return m_flow.paired(); }
    bool panelOpen() const { return m_flow.view().open; }
    // A sale sent to the register waits there: scans and the commands that
    // would change it are refused with heldSaleText().
    bool holdsSale() const { return m_flow.holdsSale(); }
    const RegisterSale& heldSale() const { return m_flow.heldSale(); }
    bool refuses(SalesCommand command) const { return holdsSale() && RegisterSaleFlow::changesHeldSale(command); }
    QString heldSaleText() const { return m_flow.heldSaleText(); }
    // The sale a crash left on the register, from the journal: held again
    // and returned, so the window can put it back.
    std::optional<SentReceiptJournal::Entry> restoreSentSale();
    // A restored sale the register had been paid for: recorded now.
    void recordPaidSale();
    // The record asked for with recordRequested stands: the receipt is over.
    void recorded();
    // F12 goes to the register: paired and giderp "1".
    bool returnsThroughRegister() const;
    // What the payment-mode keys may reach now.
    void describeKeys(KeyContext& context) const;

    // The bridge program ends a while after its last link is gone; the
    // register settings window, which starts none itself, needs it running.
    void restartBridge();
    // Ctrl+X, the button and the connect timer.
    void connectRegister();
    // The last-receipt file, when F2 or F11 starts a save.
    void writeLastReceipt(const RegisterSale& sale);
    // The record-type dialog's choice of a sale recorded without the register.
    void storePaymentKind(const QString& kind);
    void openSale(const RegisterSale& sale);
    void openReturn(const RegisterSale& sale);
    // A payment-mode key or panel button.
    void runCommand(SalesCommand command);
    // After "Nakit [F2]" ran the record-type dialog: the choice when the sale
    // was recorded (or cleared as a return), empty otherwise.
    void finishWithoutRegister(const QString& choice);
    // "Yazarkasa Son Fişi Yazdır".
    void resendLastReceipt();

signals:
    void recordRequested(const RegisterRecord& record);
    // The register took a cash payment for a sale: its total and what was handed over, in kuruş.
    void cashSalePaid(qint64 totalKurus, qint64 paidKurus);
    void recordWithoutRegisterRequested();
    void pairingShown(const QString& text, const QColor& colour);
    void panelClosed();
    // The window takes input again and the panel is closed: the barcode box wants the focus.
    void windowEnabled();

private:
    void apply(const RegisterEffects& effects);
    void refresh();

    QWidget* m_window;
    QString m_program;
    RegisterSaleFlow m_flow;
    QString m_settingsPath;
    RegisterBridge* m_bridge;
    RegisterPaymentPanel* m_panel = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_tabArea = nullptr;
    QTimer* m_connectTimer;
    QTimer* m_unlockTimer;
    QTimer* m_paymentTimer;
    bool m_shownOpen = false;
    bool m_shownEnabled = true;
    QString m_shownPairing;
};
