// SPDX-License-Identifier: GPL-3.0-or-later
// The sale recorded without the register ("Nakit [F2]") and the resend of its receipt.
#include "register/register_sale_flow.h"

#include "sales/payment_kind.h"

using P = RegisterPhase;

namespace {

Money moneyOf(const QString& amount)
{
    return Money::parse(amount).value_or(Money());
}

} // namespace

// Four outcomes: nothing when the panel is closed or its record button is hidden; in Paid, the
// panel opens again on the held sale so it can be recorded; any other held sale is refused with an
// alert; otherwise the caller runs the record-type dialog and then calls finishWithoutRegister.
RegisterEffects RegisterSaleFlow::payWithoutRegister()
{
    RegisterEffects effects;
    if (!m_state.open || !view().recordButtonVisible)
        return effects;
    if (m_state.phase == P::Paid)
        return openSale(m_sale);
    if (holdsSale()) {
        effects.alertText = QStringLiteral("Satış yazarkasaya gönderildi; kasadan ayrıca kaydedilemez. Ödemeyi "
                                           "yazarkasada alın ya da önce İptal (Esc) ile fişi iptal edin.");
        return effects;
    }
    effects.recordWithoutRegister = true;
    return effects;
}

void RegisterSaleFlow::clearUnrecordedKind()
{
    // A missing last-receipt file stays missing rather than being created with an empty kind.
    if (m_lastReceipt.exists())
        m_lastReceipt.writePaymentKind(QString());
}

void RegisterSaleFlow::finishWithoutRegister(const QString& choice)
{
    // Only a non-return choice is kept as the file's kind; resendRefusal offers the file again
    // only when that kind is the cash word, so an empty or return choice leaves nothing to resend.
    if (!choice.isEmpty() && choice != paymentKindWord(PaymentKind::Return))
        m_lastReceipt.writePaymentKind(choice);
    else
        clearUnrecordedKind();
    closePanel();
    // Other phases stay as they are; only a sale still Open ends here.
    if (m_state.phase == P::Open)
        enter(P::Idle);
    dropPayment();
    resetAmountsAndLists();
}

QString RegisterSaleFlow::resendRefusal() const
{
    // The checks run in order: a receipt in progress or an open panel, then pairing, then a file
    // with the cash kind and at least one line message; the first that fails gives the text.
    if (m_state.phase != P::Idle || m_state.open)
        return QStringLiteral("Yazarkasada açık bir fiş var; son fiş şimdi tekrar gönderilemez.");
    if (!m_paired)
        return QStringLiteral("Yazarkasa eşleşmedi; son fiş gönderilemez.");
    // Only a sale recorded without the register is sent again: one the
    // register reported paid, or one that was cancelled, has no file.
    if (!m_lastReceipt.exists() || m_lastReceipt.paymentKind() != paymentKindWord(PaymentKind::Cash)
        || m_lastReceipt.lineMessages().isEmpty())
        return QStringLiteral("Yazarkasaya tekrar gönderilecek fiş yok.");
    return QString();
}

RegisterEffects RegisterSaleFlow::resendLastReceipt()
{
    RegisterEffects effects;
    const QString refusal = resendRefusal();
    if (!refusal.isEmpty()) {
        effects.alertText = refusal;
        return effects;
    }
    effects.question = QStringLiteral("%1 fişi (toplam %2) yazarkasaya tekrar gönderilsin mi? Fiş yazarkasada "
                                      "nakit olarak ödenecek, kasada yeniden kaydedilmeyecek.")
                           .arg(m_lastReceipt.caption(), m_lastReceipt.total());
    return effects;
}

RegisterEffects RegisterSaleFlow::confirmResend()
{
    RegisterEffects effects;
    if (!resendRefusal().isEmpty())
        return effects;
    // A total that does not parse becomes zero.
    m_resendTotal = moneyOf(m_lastReceipt.total());
    resetAmountsAndLists();
    // The register gets the barcode switch, a clear and the footers before the stored lines, and
    // saleSend goes last.
    effects.send = {BridgeProtocol::barcodeSwitch(m_printsBarcodes), BridgeProtocol::saleClear(),
                    BridgeProtocol::footerCaption(m_lastReceipt.caption()), BridgeProtocol::footer2(),
                    BridgeProtocol::footer3(), BridgeProtocol::footer4(), BridgeProtocol::footer5()};
    effects.send += m_lastReceipt.lineMessages();
    // Sent once: whatever becomes of it (a crash included), it is not offered again.
    m_lastReceipt.writePaymentKind(QString());
    // In Resending, a payment report ends the receipt: takePaymentOk removes the file and returns
    // to Idle.
    enter(P::Resending);
    effects.send.append(BridgeProtocol::saleSend());
    m_state.returnMode = false;
    return effects;
}
