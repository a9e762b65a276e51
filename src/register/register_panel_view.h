// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/bridge_protocol.h"
#include "register/register_phase.h"

#include <QList>
#include <QString>
#include <QStringList>

// Colour values of the payment panel, as B G R bytes (0xBBGGRR).
namespace RegisterColour {
inline constexpr int Window = -1;          // the widget's own background
inline constexpr int LightOrange = 8438015;
inline constexpr int Green = 65280;
inline constexpr int PairedGreen = 49152;
inline constexpr int Red = 255;
} // namespace RegisterColour

// The banner's words for what the register waits for.
namespace RegisterBanner {
inline QString wait() { return QStringLiteral("Lütfen Bekleyiniz..."); }
inline QString send() { return QStringLiteral("Fiş Hazır: F3 İle Yazarkasaya Gönderin"); }
inline QString pay() { return QStringLiteral("Ödeme Bekleniyor..."); }
} // namespace RegisterBanner

// What the payment panel shows. The panel widget copies it into its widgets
// after every call into RegisterSaleFlow; nothing in it is read back.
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

// What the flow keeps that the panel shows: the phase of the receipt and
// the texts the register and the cashier put there. The buttons follow
// from it (panelView).
struct RegisterPanelState {
    RegisterPhase phase = RegisterPhase::Idle;
    bool returnMode = false;
    bool open = false;
    bool windowEnabled = true;
    QString pairingText;
    int pairingColour = RegisterColour::Window;
    QString banner;
    int bannerColour = RegisterColour::LightOrange;
    QString receiptTotal;
    QString paid;
    QString amounts[4];
    bool bankShown[3] = {false, false, false};
    QString bankButtonCaption[3];
    QString cardCaption[3] = {QStringLiteral("Kredi 1:"), QStringLiteral("Kredi 2:"), QStringLiteral("Kredi 3:")};
    RegisterPayment payment = RegisterPayment::None; // the payment chosen for the receipt
    bool logVisible = false;
    RegisterPanelView::Focus focus = RegisterPanelView::Focus::None;
    QList<BridgeProtocol::PaymentRow> payments;
    QStringList log;
};

// The panel as the state says it; never fed back into the flow.
RegisterPanelView panelView(const RegisterPanelState& state);
