// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/bridge_protocol.h"
#include "register/last_register_receipt.h"
#include "register/register_panel_view.h"
#include "register/register_phase.h"
#include "register/register_sale.h"
#include "register/register_settings.h"
#include "register/sent_receipt_journal.h"
#include "sales/key_routing.h"
#include "sales/sale_model.h"
#include "shell/money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a call asks of its caller, besides the new view.
struct RegisterEffects {
    QStringList send;     // texts for RegisterBridge::send, in this order
    bool openBridge = false; // call RegisterBridge::open
    QString errorText;    // error box titled "Hata" with the error symbol
    QString alertText;    // plain message box with an OK button
    // A yes/no question; on yes the caller calls confirmResend().
    QString question;
    // "Nakit [F2]" may record the sale through the record-type dialog.
    bool recordWithoutRegister = false;
    // The register was paid for this sale: record it, then call recorded().
    std::optional<RegisterRecord> record;
};

// The register sale and payment flow of the sales window, without widgets.
// The receipt's life is one RegisterPhase (see RegisterPhases::allowed);
// every call is an event that may move it and returns what to do.
//
// The sales window (with its payment panel) drives it:
//  - connecting (once 3 s after opening, Ctrl+X, the menu entry):
//    connectRegister(RegisterSettings::read(kopruSetting.ini)); on the bridge's
//    opened(): bridgeOpened(); closed(): bridgeClosed(); messageReceived(t):
//    receiveMessage(t).
//  - F2 on a non-empty sale while paired(): write lastReceipt(), then
//    openSale(); F12 with giderp "1" while paired(): openReturn(). While
//    holdsSale() F2 opens the held sale again (a paid one is recorded
//    again), and the commands changesHeldSale() names, and scans, are
//    refused with heldSaleText().
//  - panel commands: sendSale() (F3), choosePayment() (F4, F5..F7),
//    payReturn() (F8), cancelPayment(selected row) ("Ödeme İptal"),
//    pressEscape() ("İptal (Esc)" and Esc), payWithoutRegister() ("Nakit
//    [F2]"), finishWithoutRegister() after it ran the record-type dialog,
//    setAmount() when the cashier edits an amount field, toggleLog().
//  - "Yazarkasa Son Fişi Yazdır": resendLastReceipt(), which asks first;
//    confirmResend() on yes.
//  - at start: restoreSentSale() with what the journal kept, if anything.
//  - a record asked for: recorded() once the block and its takings stand.
//  - timers: while paymentPolling() is true, call pollPayment() every
//    kPaymentIntervalMs; while unlockPending() is true, call unlockWindow()
//    once after the unlock time (kUnlockMs).
class RegisterSaleFlow {
public:
    static constexpr int kConnectDelayMs = 3000;
    static constexpr int kPaymentIntervalMs = 500;
    static constexpr int kUnlockMs = 20000;

    // `journalPath` empty: no journal of the sent sale is kept.
    explicit RegisterSaleFlow(const QString& lastReceiptPath, const QString& journalPath = QString());

    RegisterPanelView view() const { return panelView(m_state); }
    RegisterPhase phase() const { return m_state.phase; }
    // Transitions the flow took that its table does not hold (a fault).
    const QStringList& strayTransitions() const { return m_strayTransitions; }
    LastRegisterReceipt& lastReceipt() { return m_lastReceipt; }
    const SentReceiptJournal& journal() const { return m_journal; }
    // A sale was sent to the register and is not yet recorded or cancelled.
    bool holdsSale() const { return RegisterPhases::holdsSale(m_state.phase); }
    const RegisterSale& heldSale() const { return m_sale; }
    // What the cashier is told when a scan or command would change the held sale.
    QString heldSaleText() const;
    // The commands that would change or replace the sale held on the register.
    static bool changesHeldSale(SalesCommand command);
    // What the payment keys reach now: only keys whose buttons are shown and enabled.
    void describeKeys(KeyContext& context) const;
    bool paired() const { return m_paired; }
    bool paymentReady() const { return m_ready; }
    bool paymentPolling() const { return m_paymentQueued; }
    bool unlockPending() const { return m_unlockPending; }
    bool returnMode() const { return m_state.returnMode; }
    RegisterPayment payment() const { return m_state.payment; }
    // odemesekli: "nakit", "kredi1".."kredi3" or empty.
    static QString paymentText(RegisterPayment payment);
    // Digits and at most one comma: what an amount field accepts.
    static bool isAmountInput(const QString& text);

    RegisterEffects connectRegister(const RegisterSettings& settings);
    RegisterEffects bridgeOpened();
    RegisterEffects bridgeClosed();
    void unlockWindow();
    RegisterEffects receiveMessage(const QString& text);

    // Opens the panel on `sale`, or on the held sale while there is one.
    RegisterEffects openSale(const RegisterSale& sale);
    RegisterEffects openReturn(const RegisterSale& sale);
    RegisterEffects sendSale();
    void choosePayment(RegisterPayment payment);
    RegisterEffects pollPayment();
    RegisterEffects payReturn();
    RegisterEffects cancelPayment(int row);
    RegisterEffects pressEscape();
    RegisterEffects payWithoutRegister();
    // `choice` is the record-type dialog's odemetipi when it was confirmed
    // and the sale recorded (or cleared as a return), empty otherwise.
    void finishWithoutRegister(const QString& choice);
    RegisterEffects resendLastReceipt();
    RegisterEffects confirmResend();
    // A sale the journal kept from before a crash: held as on the register,
    // or, when it was paid there, to be recorded (the returned record).
    RegisterEffects restoreSentSale(const SentReceiptJournal::Entry& entry);
    void restoreSentSale(const RegisterSale& sale, bool asReturn);
    // The paid sale's record stands: the receipt is over.
    void recorded();
    void setAmount(int field, const QString& text);
    void toggleLog();

private:
    void enter(RegisterPhase phase);
    void showPanel(RegisterPanelView::Focus focus);
    void closePanel();
    void dropPayment();
    void resetAmountsAndLists();
    void setBanner(const QString& text, int colour);
    void loseLink(const QString& why);
    void readReceiptInfo(const BridgeProtocol::Message& m, RegisterEffects& effects);
    void readTotal(Money total);
    void readBalance(const BridgeProtocol::Message& m);
    void showPendingReceipt();
    // F2 on the sale sent: paid, opened again, or (gone from the register) put to the cashier.
    RegisterEffects reopenHeldSale();
    // The register, asked twice, holds no receipt: paid if the payments sent cover it.
    void settleUnheldReceipt(RegisterEffects& effects);
    RegisterEffects cancelOnRegister();
    void takePaymentOk(RegisterEffects& effects);
    void markPaid(RegisterEffects& effects);
    RegisterRecord recordOfPayments() const;
    bool writeJournal(QString* error = nullptr);
    Money amountOf(int field) const;
    // Why no resend may start now, or empty.
    QString resendRefusal() const;
    void forgetHeldSale();
    // The panel closed on a sale that was neither sent nor recorded: the
    // kind a payment button stored must not make it look recorded in cash.
    void clearUnrecordedKind();

    LastRegisterReceipt m_lastReceipt;
    SentReceiptJournal m_journal;
    RegisterPanelState m_state;
    QStringList m_strayTransitions;
    QString m_printsBarcodes;
    QString m_device;
    QString m_bankIndex[3];
    QString m_bankName[3];
    bool m_paired = false;        // eslesme
    bool m_ready = false;         // odemehazir: the register waits for a payment on the held receipt
    bool m_paymentQueued = false; // the chosen payment is asked for again and again until sent
    bool m_unlockPending = false; // the window waits to be unlocked after a silent register
    // Since the last pairing the register said it holds the held receipt
    // (or it was sent on this link); a restored or reconnected one is not.
    bool m_registerHolds = false;
    bool m_pairedUnasked = false; // paired again and the register named no receipt of its own
    bool m_pendingHeard = false;  // "BekleyenFis": its total tells whether it is ours
    bool m_askingAgain = false;   // paired again to ask the register about the held receipt
    Money m_resendTotal;          // tekrartutar
    RegisterSale m_sale;
    std::optional<RegisterRecord> m_paidRecord; // Paid: what is to be recorded
    Money m_sent[4];         // sent for the held receipt, by amount field: "Nakit|", then "Kredi|" per bank
    Money m_reportedPaid;    // TotalReceiptPayment of the held receipt
    std::optional<Money> m_reportedTotal; // TotalReceiptAmount since the receipt was sent
    std::optional<Money> m_balance;       // the last Bakiye since the receipt was sent
};
