// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/bridge_protocol.h"
#include "register/last_register_receipt.h"
#include "register/register_sale.h"
#include "register/register_settings.h"
#include "register/sent_receipt_journal.h"
#include "sales/key_routing.h"
#include "sales/sale_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Colour values of the payment panel, as B G R bytes (0xBBGGRR).
namespace RegisterColour {
inline constexpr int Window = -1;          // the widget's own background
inline constexpr int LightOrange = 8438015;
inline constexpr int Green = 65280;
inline constexpr int PairedGreen = 49152;
inline constexpr int Red = 255;
} // namespace RegisterColour

// What the payment panel shows. The panel widget copies it into its widgets
// after every call into RegisterSaleFlow.
struct RegisterPanelView {
    enum class Focus { None, CashField, PaymentList };

    bool open = false;          // the panel is shown (odemepaneliacik)
    bool windowEnabled = true;  // the sales window takes input
    QString pairingText;        // status label; empty until the first pairing answer
    int pairingColour = RegisterColour::Window;
    QString banner;             // ecrbaslikmesaj
    int bannerColour = RegisterColour::LightOrange;
    QString receiptTotal;       // ecrfistop
    QString paid;               // ecrbakiye
    QString amounts[4];         // ecrnakittext, ecrkredi1tex..ecrkredi3tex
    bool amountVisible[4] = {true, true, true, true};
    int highlightedAmount = -1; // the field of the chosen payment (light orange), or -1
    bool recordButtonVisible = true;     // "Nakit [F2]"
    bool posCashButtonVisible = true;    // "Pos Nakit [F4]"
    bool cancelButtonEnabled = true;     // "İptal (Esc)"
    bool bankButtonVisible[3] = {true, true, true};
    QString bankButtonCaption[3];        // caption + " [F5]" / " [F6]" / " [F7]"
    // kredi1Etiket..kredi3Etiket: a shown bank's caption, without the key.
    QString cardCaption[3] = {QStringLiteral("Kredi 1:"), QStringLiteral("Kredi 2:"), QStringLiteral("Kredi 3:")};
    bool returnButtonVisible = false;    // "İade [F8]"
    bool sendButtonEnabled = false;      // "Pos Satış [F3]"
    bool logVisible = false;             // the register's message log
    Focus focus = Focus::None;
    QList<BridgeProtocol::PaymentRow> payments; // the payments taken on the receipt
    QStringList log;            // the register's messages, newest last (and selected)
};

// Record `sale`, the sale that was sent, now that the register reported it
// paid. Its block carries the sale's own cash and card fields (`cash`,
// `card`), as a dialog save writes them; `paymentKind` ("nakit", "kredi",
// or "iade" for a return) goes to the POS file. The register's own split
// of the payment is kept apart, in kuruş.
struct RegisterRecord {
    RegisterSale sale;
    bool asReturn = false;
    QString paymentKind;
    QString cash;
    QString card;
    qint64 registerCash = 0;             // cash the register kept on the receipt
    qint64 registerBanks[3] = {0, 0, 0}; // card payments through bank 1..3
    qint64 totalKurus = 0;               // the receipt's total
    qint64 paidKurus = 0;                // what was handed over for it (cash handed + cards)
    bool paidInCash = false;             // a cash payment was sent for it
};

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
    std::optional<RegisterRecord> record;
};

enum class RegisterPayment { None, Cash, Card1, Card2, Card3 };

// The register sale and payment flow of the sales window, without widgets.
//
// The sales window (with its payment panel) drives it:
//  - connecting (once 3 s after opening, Ctrl+X, the menu entry):
//    connectRegister(RegisterSettings::read(kopruSetting.ini)); on the bridge's
//    opened(): bridgeOpened(); closed(): bridgeClosed(); messageReceived(t):
//    receiveMessage(t).
//  - F2 on a non-empty sale while paired(): write lastReceipt() (the window
//    does this for every F2/F11 save), then openSale(); F12 with giderp "1"
//    while paired(): openReturn(). While holdsSale() a sale sent to the
//    register waits there to be paid or cancelled: F2 opens its panel
//    again (openSale() keeps the sent sale), and the commands
//    changesHeldSale() names, and scans, are refused with heldSaleText().
//  - panel commands: sendSale() (F3), choosePayment() (F4, F5..F7),
//    payReturn() (F8), cancelPayment(selected row) ("Ödeme İptal"),
//    cancelReceipt() ("İptal (Esc)" button), pressEscape() (Esc key),
//    payWithoutRegister() ("Nakit [F2]"), finishWithoutRegister() after it
//    ran the record-type dialog,
//    setAmount() when the cashier edits an amount field, toggleLog().
//  - "Yazarkasa Son Fişi Yazdır": resendLastReceipt(), which asks first;
//    confirmResend() on yes.
//  - at start: restoreSentSale() with what the journal kept, if anything.
//  - timers: while paymentPolling() is true, call pollPayment() every
//    kPaymentIntervalMs; while unlockPending() is true, call unlockWindow()
//    once after the unlock time (kUnlockMs).
// After every call the caller acts on the returned effects in field order
// (send, open, boxes, record) and shows view(). A record that fails leaves
// the sale on the window, as any failed save does.
class RegisterSaleFlow {
public:
    static constexpr int kConnectDelayMs = 3000;
    static constexpr int kPaymentIntervalMs = 500;
    static constexpr int kUnlockMs = 20000;

    // `journalPath` empty: no journal of the sent sale is kept.
    explicit RegisterSaleFlow(const QString& lastReceiptPath, const QString& journalPath = QString());

    const RegisterPanelView& view() const { return m_view; }
    LastRegisterReceipt& lastReceipt() { return m_lastReceipt; }
    const SentReceiptJournal& journal() const { return m_journal; }
    // A sale was sent to the register and is neither paid nor cancelled.
    bool holdsSale() const { return m_saleOnRegister; }
    const RegisterSale& heldSale() const { return m_sale; }
    // What the cashier is told when a scan or command would change the held sale.
    QString heldSaleText() const;
    // The commands that would change or replace the sale held on the register.
    static bool changesHeldSale(SalesCommand command);
    // What the payment keys reach now: only keys whose buttons are shown and enabled.
    void describeKeys(KeyContext& context) const;
    bool paired() const { return m_paired; }
    bool paymentReady() const { return m_ready; }
    bool paymentPolling() const { return m_polling; }
    bool unlockPending() const { return m_unlockPending; }
    bool returnMode() const { return m_returnMode; }
    RegisterPayment payment() const { return m_payment; }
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
    void openSale(const RegisterSale& sale);
    RegisterEffects openReturn(const RegisterSale& sale);
    RegisterEffects sendSale();
    void choosePayment(RegisterPayment payment);
    RegisterEffects pollPayment();
    RegisterEffects payReturn();
    RegisterEffects cancelPayment(int row);
    RegisterEffects cancelReceipt();
    RegisterEffects pressEscape();
    RegisterEffects payWithoutRegister();
    // `choice` is the record-type dialog's odemetipi when it was confirmed
    // and the sale recorded (or cleared as a return), empty otherwise.
    void finishWithoutRegister(const QString& choice);
    RegisterEffects resendLastReceipt();
    RegisterEffects confirmResend();
    // A sale the journal kept from before a crash: held as on the register.
    void restoreSentSale(const RegisterSale& sale, bool asReturn);
    void setAmount(int field, const QString& text);
    void toggleLog();

private:
    void showPanel();
    void closePanel();
    void resetAmountsAndLists();
    void readReceiptInfo(const BridgeProtocol::Message& m, RegisterEffects& effects);
    void readBalance(const BridgeProtocol::Message& m);
    void showPendingReceipt();
    void showPendingCancel();
    RegisterEffects cancelOnRegister();
    void completePayment(RegisterEffects& effects);
    RegisterRecord recordOfPayments() const;
    double amountOf(int field) const;
    // Why no resend may start now, or empty.
    QString resendRefusal() const;
    void forgetHeldSale();
    // The panel closed on a sale that was neither sent nor recorded: the
    // kind a payment button stored must not make it look recorded in cash.
    void clearUnrecordedKind();

    LastRegisterReceipt m_lastReceipt;
    SentReceiptJournal m_journal;
    RegisterPanelView m_view;
    QString m_printsBarcodes;
    QString m_device;
    QString m_bankIndex[3];
    QString m_bankName[3];
    bool m_bankShown[3] = {false, false, false}; // a caption was set for the bank
    bool m_paired = false;        // eslesme
    bool m_ready = false;         // odemehazir
    bool m_pendingReceipt = false; // bekleyenfis
    bool m_resend = false;        // tekrarfis
    double m_resendTotal = 0;     // tekrartutar
    bool m_returnMode = false;    // iademodu "1"
    bool m_saleOnRegister = false; // a sent sale waits on the register to be paid
    bool m_polling = false;       // the payment state is asked for again and again
    bool m_unlockPending = false; // the window waits to be unlocked after a silent register
    RegisterPayment m_payment = RegisterPayment::None;
    RegisterSale m_sale;
    qint64 m_cashHanded = 0;      // kuruş sent in "Nakit|" for the held receipt
    qint64 m_reportedPaid = 0;    // TotalReceiptPayment of the held receipt
    qint64 m_balance = 0;         // the last Bakiye of the held receipt, kuruş
};
