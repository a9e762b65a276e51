#pragma once

#include "register/bridge_protocol.h"
#include "register/last_register_receipt.h"
#include "register/register_settings.h"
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
    bool bankButtonVisible[3] = {true, true, true};
    QString bankButtonCaption[3];        // caption + " [F5]" / " [F6]" / " [F7]"
    // kredi1Etiket..kredi3Etiket: a shown bank's caption, without the key.
    QString cardCaption[3] = {QStringLiteral("Kredi 1:"), QStringLiteral("Kredi 2:"), QStringLiteral("Kredi 3:")};
    bool returnButtonVisible = false;    // "İade [F8]"
    bool sendButtonEnabled = false;      // "Pos Satış [F3]"
    bool logVisible = false;             // List1
    Focus focus = Focus::None;
    QList<BridgeProtocol::PaymentRow> payments; // ListView1
    QStringList log;            // List1, newest last (and selected)
};

// The sale as the register takes it.
struct RegisterSale {
    QList<SaleLine> lines;
    QString grandTotal; // the grand total caption
    QString caption;    // BridgeProtocol::registerCaption(register name, receipt number)
};

// Record the sale now, as the record-type dialog's choice `paymentKind` would
// ("nakit", "kredi", or "iade" for a return), with these cash and card shares
// (amount texts, from the register's payment list).
struct RegisterRecord {
    bool asReturn = false;
    QString paymentKind;
    QString cash;
    QString card;
};

// What a call asks of its caller, besides the new view.
struct RegisterEffects {
    QStringList send;     // texts for RegisterBridge::send, in this order
    bool openBridge = false; // call RegisterBridge::open
    QString errorText;    // error box titled "Hata" with the error symbol
    QString alertText;    // plain message box with an OK button
    std::optional<RegisterRecord> record;
};

enum class RegisterPayment { None, Cash, Card1, Card2, Card3 };

// The register sale and payment flow of the sales window, without widgets.
//
// The sales window (with its payment panel) drives it:
//  - connecting (Timer4 once 3 s after opening, Ctrl+X, the menu entry):
//    connectRegister(RegisterSettings::read(kopruSetting.ini)); on the bridge's
//    opened(): bridgeOpened(); closed(): bridgeClosed(); messageReceived(t):
//    receiveMessage(t).
//  - F2 on a non-empty sale while paired(): write lastReceipt() (the window
//    does this for every F2/F11 save), then openSale(); F12 with giderp "1"
//    while paired(): openReturn().
//  - panel commands: sendSale() (F3), choosePayment() (F4, F5..F7),
//    payReturn() (F8), cancelPayment(selected row) ("Ödeme İptal"),
//    cancelReceipt() ("İptal (Esc)" button), pressEscape() (Esc key),
//    finishWithoutRegister() after "Nakit [F2]" ran the record-type dialog,
//    setAmount() when the cashier edits an amount field, toggleLog().
//  - "Yazarkasa Son Fişi Yazdır": resendLastReceipt().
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

    explicit RegisterSaleFlow(const QString& okcSonFisPath);

    const RegisterPanelView& view() const { return m_view; }
    LastRegisterReceipt& lastReceipt() { return m_lastReceipt; }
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
    void bridgeClosed();
    void unlockWindow();
    RegisterEffects receiveMessage(const QString& text);

    void openSale(const RegisterSale& sale);
    RegisterEffects openReturn(const RegisterSale& sale);
    RegisterEffects sendSale();
    void choosePayment(RegisterPayment payment);
    RegisterEffects pollPayment();
    RegisterEffects payReturn();
    RegisterEffects cancelPayment(int row);
    RegisterEffects cancelReceipt();
    RegisterEffects pressEscape();
    // `choice` is the record-type dialog's odemetipi when it was confirmed
    // and the sale recorded (or cleared as a return), empty otherwise.
    void finishWithoutRegister(const QString& choice);
    RegisterEffects resendLastReceipt();
    void setAmount(int field, const QString& text);
    void toggleLog();

private:
    void showPanel();
    void closePanel();
    void resetAmountsAndLists();
    void readReceiptInfo(const BridgeProtocol::Message& m, RegisterEffects& effects);
    void readBalance(const BridgeProtocol::Message& m);
    void showPendingReceipt();
    void completePayment(RegisterEffects& effects);
    RegisterRecord recordOfPayments() const;
    double amountOf(int field) const;

    LastRegisterReceipt m_lastReceipt;
    RegisterPanelView m_view;
    QString m_baryaz;
    QString m_device;
    QString m_bankIndex[3];
    bool m_paired = false;        // eslesme
    bool m_ready = false;         // odemehazir
    bool m_pendingReceipt = false; // bekleyenfis
    bool m_resend = false;        // tekrarfis
    double m_resendTotal = 0;     // tekrartutar
    bool m_returnMode = false;    // iademodu "1"
    bool m_saleOnRegister = false; // a sent sale waits on the register to be paid
    bool m_polling = false;       // odemetimer
    bool m_unlockPending = false; // Timer5
    RegisterPayment m_payment = RegisterPayment::None;
    RegisterSale m_sale;
};
