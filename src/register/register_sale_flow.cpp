#include "register/register_sale_flow.h"

#include "shell/numbers.h"

#include <cmath>

using BridgeProtocol::Received;

namespace {

const QString kWaitBanner = QStringLiteral("Lütfen Bekleyiniz...");
const char* const kBankKeys[3] = {" [F5]", " [F6]", " [F7]"};

// Amounts the register reports are compared to the cent.
bool sameAmount(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

bool isCardType(const QString& type)
{
    return type.contains(QLatin1String("kredi"), Qt::CaseInsensitive)
        || type.contains(QLatin1String("kart"), Qt::CaseInsensitive);
}

} // namespace

RegisterSaleFlow::RegisterSaleFlow(const QString& okcSonFisPath) : m_lastReceipt(okcSonFisPath)
{
    m_view.banner = kWaitBanner;
    for (QString& a : m_view.amounts)
        a = QStringLiteral("0");
}

QString RegisterSaleFlow::paymentText(RegisterPayment payment)
{
    switch (payment) {
    case RegisterPayment::Cash: return QStringLiteral("nakit");
    case RegisterPayment::Card1: return QStringLiteral("kredi1");
    case RegisterPayment::Card2: return QStringLiteral("kredi2");
    case RegisterPayment::Card3: return QStringLiteral("kredi3");
    case RegisterPayment::None: break;
    }
    return QString();
}

bool RegisterSaleFlow::isAmountInput(const QString& text)
{
    int commas = 0;
    for (QChar c : text) {
        if (c == u',')
            ++commas;
        else if (!(c.isDigit() && c.unicode() < 128))
            return false;
    }
    return commas <= 1;
}

RegisterEffects RegisterSaleFlow::connectRegister(const RegisterSettings& settings)
{
    RegisterEffects effects;
    m_baryaz = settings.baryaz;
    m_device = settings.cihaz;
    for (int k = 0; k < 3; ++k) {
        const bool shown = !settings.bankCaption[k].isEmpty();
        m_view.bankButtonVisible[k] = shown;
        m_view.amountVisible[k + 1] = shown;
        if (shown) {
            m_bankIndex[k] = settings.bankIndex[k];
            m_view.bankButtonCaption[k] = settings.bankCaption[k] + QLatin1String(kBankKeys[k]);
            m_view.cardCaption[k] = settings.bankCaption[k] + u':';
        }
    }
    if (settings.aktif == QLatin1String("1")) {
        m_view.windowEnabled = false;
        m_unlockPending = true;
        effects.openBridge = true;
    }
    return effects;
}

RegisterEffects RegisterSaleFlow::bridgeOpened()
{
    RegisterEffects effects;
    effects.send.append(BridgeProtocol::pairing(m_device));
    return effects;
}

void RegisterSaleFlow::bridgeClosed()
{
    m_paired = false;
}

void RegisterSaleFlow::unlockWindow()
{
    m_unlockPending = false;
    m_view.windowEnabled = true;
}

RegisterEffects RegisterSaleFlow::receiveMessage(const QString& text)
{
    RegisterEffects effects;
    m_view.log.append(text);
    const BridgeProtocol::Message m = BridgeProtocol::read(text);
    switch (m.kind) {
    case Received::Unreadable:
        m_view.log.append(QStringLiteral("Okunamayan mesaj: ") + m.error);
        break;
    case Received::LostConnection61440:
    case Received::LostConnection61447:
        closePanel();
        // A payment held for the lost receipt must not go out after reconnecting.
        m_polling = false;
        m_view.windowEnabled = true;
        effects.errorText = m.kind == Received::LostConnection61440
            ? QStringLiteral("Yazarkasa Bağlantısı Yok. Bağlantıları Kontrol Ediniz. Ctrl+X İle Bağlantıyı Tekrar Deneyiniz.")
            : QStringLiteral("Yazarkasa Bağlantısı Yok. Bağlantıları Kontrol Ediniz. Ctrl+X İle Bağlatıyı Tekrar Deneyiniz.");
        break;
    case Received::PairingOk:
        m_paired = true;
        m_view.pairingText = QStringLiteral("Pos Eşleme Yapıldı");
        m_view.pairingColour = RegisterColour::PairedGreen;
        m_view.windowEnabled = true;
        break;
    case Received::PairingError:
        m_paired = false;
        m_view.pairingText = QStringLiteral("Pos Eşleme Yok");
        m_view.pairingColour = RegisterColour::Red;
        m_view.windowEnabled = true;
        break;
    case Received::Alert:
        effects.alertText = m.text;
        m_view.windowEnabled = true;
        break;
    case Received::TotalAmount:
    case Received::TotalPayment:
    case Received::Balance:
    case Received::PaymentOk:
    case Received::PaymentWait:
        readReceiptInfo(m, effects);
        break;
    case Received::PaymentListClear:
        m_view.highlightedAmount = -1;
        m_view.payments.clear();
        break;
    case Received::PaymentListRow:
        m_view.payments.append(m.row);
        break;
    case Received::PendingReceipt:
        showPendingReceipt();
        break;
    default:
        break; // the settings window's lists and unknown types: the log only
    }
    return effects;
}

void RegisterSaleFlow::readReceiptInfo(const BridgeProtocol::Message& m, RegisterEffects& effects)
{
    switch (m.kind) {
    case Received::TotalAmount:
        m_view.receiptTotal = m.text;
        break;
    case Received::TotalPayment:
        m_view.paid = m.text;
        if (sameAmount(m.amount, 0) && m_pendingReceipt)
            effects.send.append(cancelReceipt().send);
        break;
    case Received::Balance:
        readBalance(m);
        break;
    case Received::PaymentOk:
        completePayment(effects);
        break;
    default:
        break;
    }
}

void RegisterSaleFlow::readBalance(const BridgeProtocol::Message& m)
{
    for (QString& a : m_view.amounts)
        a = m.text;
    const double total = Num::parseOr(m_sale.grandTotal, 0);
    if (m_returnMode) {
        if (sameAmount(m.amount, total)) {
            m_view.banner = QStringLiteral("İade Bekleniyor...");
            m_view.bannerColour = RegisterColour::Green;
            m_ready = true;
        }
        return;
    }
    if (!m_ready && !m_polling)
        m_view.banner = QStringLiteral("Ödeme Bekleniyor...");
    if (sameAmount(m.amount, total) && m.amount > 0)
        m_ready = true;
    if (m_resend && sameAmount(m.amount, m_resendTotal) && m.amount > 0) {
        // The resent receipt is paid in cash by itself.
        m_payment = RegisterPayment::Cash;
        m_ready = true;
        m_polling = true;
    }
}

void RegisterSaleFlow::completePayment(RegisterEffects& effects)
{
    if (m_resend) {
        m_lastReceipt.remove();
        m_resend = false;
        return;
    }
    // Only a sale this window sent is recorded; a stray report records nothing.
    if (!m_saleOnRegister)
        return;
    effects.record = recordOfPayments();
    m_saleOnRegister = false;
    closePanel();
    m_payment = RegisterPayment::None;
    m_polling = false;
    resetAmountsAndLists();
}

RegisterRecord RegisterSaleFlow::recordOfPayments() const
{
    RegisterRecord r;
    r.asReturn = m_returnMode;
    double cash = 0;
    double card = 0;
    for (const BridgeProtocol::PaymentRow& row : m_view.payments) {
        const double value = Num::parseOr(row.amount, 0);
        (isCardType(row.type) ? card : cash) += value;
    }
    if (m_view.payments.isEmpty()) {
        // No list came: the payment chosen last took the whole total.
        const double total = Num::parseOr(m_sale.grandTotal, 0);
        const bool byCard = m_payment != RegisterPayment::None && m_payment != RegisterPayment::Cash;
        (byCard ? card : cash) = total;
    }
    r.cash = Num::amount(cash);
    r.card = Num::amount(card);
    if (m_returnMode)
        r.paymentKind = QStringLiteral("iade");
    else
        r.paymentKind = card > 0 && cash <= 0 ? QStringLiteral("kredi") : QStringLiteral("nakit");
    return r;
}

void RegisterSaleFlow::showPendingReceipt()
{
    m_pendingReceipt = true;
    m_view.banner = QStringLiteral("Ödemelerin İptal Edilmesi Bekleniyor...");
    m_view.bannerColour = RegisterColour::Green;
    m_ready = false;
    m_view.open = true;
    m_view.focus = RegisterPanelView::Focus::PaymentList;
    m_view.logVisible = false;
    m_view.recordButtonVisible = false;
    for (bool& b : m_view.bankButtonVisible)
        b = false;
    for (bool& b : m_view.amountVisible)
        b = false;
    m_view.returnButtonVisible = false;
}

void RegisterSaleFlow::showPanel()
{
    // What the register reported belongs to the last receipt; this one starts empty.
    m_view.receiptTotal.clear();
    m_view.paid.clear();
    m_view.log.clear();
    m_ready = false;
    m_view.logVisible = false;
    m_view.open = true;
    m_view.banner = kWaitBanner;
    m_view.bannerColour = RegisterColour::LightOrange;
    m_view.focus = RegisterPanelView::Focus::CashField;
    m_view.sendButtonEnabled = true;
}

void RegisterSaleFlow::closePanel()
{
    m_view.open = false;
    m_view.focus = RegisterPanelView::Focus::None;
}

void RegisterSaleFlow::resetAmountsAndLists()
{
    for (QString& a : m_view.amounts)
        a = QStringLiteral("0");
    m_view.highlightedAmount = -1;
    m_view.payments.clear();
    m_view.log.clear();
}

void RegisterSaleFlow::openSale(const RegisterSale& sale)
{
    m_sale = sale;
    m_returnMode = false;
    showPanel();
}

RegisterEffects RegisterSaleFlow::openReturn(const RegisterSale& sale)
{
    m_sale = sale;
    m_returnMode = true;
    showPanel();
    return sendSale();
}

RegisterEffects RegisterSaleFlow::sendSale()
{
    RegisterEffects effects;
    if (!m_view.open || !m_view.sendButtonEnabled)
        return effects;
    m_view.sendButtonEnabled = false;
    m_resendTotal = 0;
    m_resend = false;
    m_view.recordButtonVisible = !m_returnMode;
    for (bool& b : m_view.bankButtonVisible)
        b = !m_returnMode;
    m_view.amountVisible[0] = true;
    for (int k = 1; k < 4; ++k)
        m_view.amountVisible[k] = !m_returnMode;
    m_view.returnButtonVisible = m_returnMode;
    effects.send = BridgeProtocol::saleMessages(m_baryaz, m_sale.caption, m_sale.lines);
    m_saleOnRegister = true;
    return effects;
}

void RegisterSaleFlow::choosePayment(RegisterPayment payment)
{
    if (m_polling || payment == RegisterPayment::None || !m_view.open)
        return;
    m_payment = payment;
    // The kind just chosen is kept, so a resend finds the real payment.
    m_lastReceipt.writePaymentKind(paymentText(payment));
    const bool cash = payment == RegisterPayment::Cash;
    m_view.banner = cash ? QStringLiteral("Nakit Ödeme") : QStringLiteral("Kredili Ödeme");
    m_view.bannerColour = RegisterColour::Green;
    m_view.highlightedAmount = static_cast<int>(payment) - 1;
    m_polling = true;
}

RegisterEffects RegisterSaleFlow::pollPayment()
{
    RegisterEffects effects;
    if (!m_polling || !m_ready)
        return effects;
    m_polling = false;
    if (m_payment == RegisterPayment::Cash) {
        if (amountOf(0) > 0)
            effects.send.append(BridgeProtocol::cashPayment(m_view.amounts[0]));
    } else if (m_payment != RegisterPayment::None) {
        const int field = static_cast<int>(m_payment) - 1;
        if (amountOf(field) > 0)
            effects.send.append(BridgeProtocol::cardPayment(m_bankIndex[field - 1], m_view.amounts[field]));
    }
    return effects;
}

RegisterEffects RegisterSaleFlow::payReturn()
{
    RegisterEffects effects;
    if (m_ready && amountOf(0) > 0)
        effects.send.append(BridgeProtocol::returnPayment(m_view.amounts[0]));
    return effects;
}

RegisterEffects RegisterSaleFlow::cancelPayment(int row)
{
    RegisterEffects effects;
    if (row >= 0 && row < m_view.payments.size())
        effects.send.append(BridgeProtocol::cancelPayment(m_view.payments.at(row).number));
    return effects;
}

RegisterEffects RegisterSaleFlow::cancelReceipt()
{
    RegisterEffects effects = pressEscape();
    m_lastReceipt.remove();
    m_payment = RegisterPayment::None;
    return effects;
}

RegisterEffects RegisterSaleFlow::pressEscape()
{
    RegisterEffects effects;
    effects.send.append(BridgeProtocol::cancelReceipt());
    closePanel();
    // The receipt is gone on the register: nothing waits to be paid on it,
    // and a payment chosen for it is not sent to the next one.
    m_saleOnRegister = false;
    m_pendingReceipt = false;
    m_polling = false;
    return effects;
}

void RegisterSaleFlow::finishWithoutRegister(const QString& choice)
{
    if (!choice.isEmpty() && choice != QLatin1String("iade"))
        m_lastReceipt.writePaymentKind(choice);
    closePanel();
    m_saleOnRegister = false;
    m_payment = RegisterPayment::None;
    m_polling = false;
    resetAmountsAndLists();
}

RegisterEffects RegisterSaleFlow::resendLastReceipt()
{
    RegisterEffects effects;
    if (!m_lastReceipt.exists() || m_lastReceipt.paymentKind() != QLatin1String("nakit"))
        return effects;
    m_resendTotal = Num::parseOr(m_lastReceipt.total(), 0);
    effects.send = {BridgeProtocol::barcodeSwitch(m_baryaz), BridgeProtocol::saleClear(),
                    BridgeProtocol::footerCaption(m_lastReceipt.caption()), BridgeProtocol::footer2(),
                    BridgeProtocol::footer3(), BridgeProtocol::footer4(), BridgeProtocol::footer5()};
    const QStringList lines = m_lastReceipt.lineMessages();
    effects.send += lines;
    if (!lines.isEmpty())
        m_resend = true;
    effects.send.append(BridgeProtocol::saleSend());
    m_returnMode = false;
    return effects;
}

void RegisterSaleFlow::setAmount(int field, const QString& text)
{
    if (field >= 0 && field < 4 && isAmountInput(text))
        m_view.amounts[field] = text;
}

void RegisterSaleFlow::toggleLog()
{
    m_view.logVisible = !m_view.logVisible;
}

double RegisterSaleFlow::amountOf(int field) const
{
    return Num::parseOr(m_view.amounts[field], 0);
}
