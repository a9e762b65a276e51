// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_sale_flow.h"

#include "sales/payment_kind.h"
#include "shell/numbers.h"

#include <cmath>

using BridgeProtocol::Received;

namespace {

const QString kWaitBanner = QStringLiteral("Lütfen Bekleyiniz...");
const char* const kBankKeys[3] = {" [F5]", " [F6]", " [F7]"};
const QString kLostLink61440 =
    QStringLiteral("Yazarkasa Bağlantısı Yok. Bağlantıları Kontrol Ediniz. Ctrl+X İle Bağlantıyı Tekrar Deneyiniz.");
const QString kLostLink61447 =
    QStringLiteral("Yazarkasa Bağlantısı Yok. Bağlantıları Kontrol Ediniz. Ctrl+X İle Bağlatıyı Tekrar Deneyiniz.");

// Amounts the register reports are compared to the cent.
bool sameAmount(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

qint64 kurusOf(const QString& amount)
{
    return std::llround(Num::parseOr(amount, 0) * 100);
}

} // namespace

RegisterSaleFlow::RegisterSaleFlow(const QString& lastReceiptPath, const QString& journalPath)
    : m_lastReceipt(lastReceiptPath), m_journal(journalPath)
{
    m_view.banner = kWaitBanner;
    for (QString& a : m_view.amounts)
        a = QStringLiteral("0");
}

QString RegisterSaleFlow::paymentText(RegisterPayment payment)
{
    switch (payment) {
    case RegisterPayment::Cash: return paymentKindWord(PaymentKind::Cash);
    case RegisterPayment::Card1: return QStringLiteral("kredi1");
    case RegisterPayment::Card2: return QStringLiteral("kredi2");
    case RegisterPayment::Card3: return QStringLiteral("kredi3");
    case RegisterPayment::None: break;
    }
    return QString();
}

QString RegisterSaleFlow::heldSaleText() const
{
    return QStringLiteral("Yazarkasaya gönderilen %1 fişi (toplam %2) henüz ödenmedi. Önce o fişi F2 ile açıp "
                          "ödeyin ya da İptal (Esc) ile iptal edin; satış o zamana kadar değiştirilemez.")
        .arg(m_sale.caption, m_sale.grandTotal);
}

bool RegisterSaleFlow::changesHeldSale(SalesCommand command)
{
    switch (command) {
    case SalesCommand::StockSearch:
    case SalesCommand::Quantity:
    case SalesCommand::InvoiceSave:
    case SalesCommand::CashShare:
    case SalesCommand::CardShare:
    case SalesCommand::CashHandedOver:
    case SalesCommand::ReturnSave:
    case SalesCommand::DeleteLine: return true;
    default: return false;
    }
}

void RegisterSaleFlow::describeKeys(KeyContext& context) const
{
    context.paymentMode = m_view.open;
    context.posSaleEnabled = m_view.sendButtonEnabled;
    context.recordVisible = m_view.recordButtonVisible;
    context.posCashVisible = m_view.posCashButtonVisible;
    context.cancelEnabled = m_view.cancelButtonEnabled;
    for (int k = 0; k < 3; ++k)
        context.bankVisible[k] = m_view.bankButtonVisible[k];
    context.returnVisible = m_view.returnButtonVisible;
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
    m_printsBarcodes = settings.baryaz;
    m_device = settings.cihaz;
    for (int k = 0; k < 3; ++k) {
        const bool shown = !settings.bankCaption[k].isEmpty();
        m_bankShown[k] = shown;
        // Connecting again from an open panel keeps what that receipt offers.
        if (!m_view.open) {
            m_view.bankButtonVisible[k] = shown;
            m_view.amountVisible[k + 1] = shown;
        }
        if (shown) {
            m_bankIndex[k] = settings.bankIndex[k];
            m_bankName[k] = settings.bankName[k];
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

RegisterEffects RegisterSaleFlow::bridgeClosed()
{
    RegisterEffects effects;
    const bool wasUp = m_paired || m_view.open || m_saleOnRegister;
    m_paired = false;
    if (!m_view.pairingText.isEmpty()) {
        m_view.pairingText = QStringLiteral("Pos Eşleme Yok");
        m_view.pairingColour = RegisterColour::Red;
    }
    // A payment held for the receipt must not go out on a link that is gone;
    // the panel stays, so Ctrl+X can connect again from it.
    m_polling = false;
    m_payment = RegisterPayment::None;
    m_view.highlightedAmount = -1;
    m_ready = false;
    if (m_view.open) {
        m_view.banner = QStringLiteral("Yazarkasa Bağlantısı Yok...");
        m_view.bannerColour = RegisterColour::Red;
    }
    if (wasUp)
        effects.errorText = kLostLink61440;
    return effects;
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
        if (m_view.open && m_view.sendButtonEnabled) // a sale panel whose sale never went out
            clearUnrecordedKind();
        closePanel();
        // A payment held for the lost receipt must not go out after reconnecting.
        m_polling = false;
        m_view.windowEnabled = true;
        m_payment = RegisterPayment::None;
        m_view.highlightedAmount = -1;
        effects.errorText = m.kind == Received::LostConnection61440 ? kLostLink61440 : kLostLink61447;
        break;
    case Received::PairingOk:
        if (m_view.open && m_view.bannerColour == RegisterColour::Red) {
            m_view.banner = kWaitBanner; // the link is back; the register says what it waits for
            m_view.bannerColour = RegisterColour::LightOrange;
        }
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
        showPendingCancel();
        break;
    case Received::PaymentListRow:
        m_view.payments.append(m.row);
        showPendingCancel();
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
        m_reportedPaid = std::llround(m.amount * 100);
        if (sameAmount(m.amount, 0) && m_pendingReceipt)
            effects.send.append(cancelOnRegister().send);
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
    m_balance = std::llround(m.amount * 100);
    // The receipt left from before waits for its payments to be cancelled:
    // nothing here is this till's sale to be paid.
    if (m_pendingReceipt)
        return;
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
        // The resent receipt is over: nothing of it stays for the next panel.
        m_lastReceipt.remove();
        m_resend = false;
        m_polling = false;
        m_payment = RegisterPayment::None;
        resetAmountsAndLists();
        return;
    }
    // Only a sale this window sent is recorded; a stray report records nothing.
    if (!m_saleOnRegister)
        return;
    effects.record = recordOfPayments();
    // Paid on the register: it is never sent again from the last-receipt file.
    m_lastReceipt.remove();
    forgetHeldSale();
    closePanel();
    m_payment = RegisterPayment::None;
    m_polling = false;
    resetAmountsAndLists();
}

RegisterRecord RegisterSaleFlow::recordOfPayments() const
{
    RegisterRecord r;
    r.sale = m_sale;
    r.asReturn = m_returnMode;
    r.cash = m_sale.cash;
    r.card = m_sale.card;
    r.totalKurus = kurusOf(m_sale.grandTotal);
    // The register's split: a payment without a bank is cash, one through a
    // bank goes to the bank of that name (or of the button that paid it).
    for (const BridgeProtocol::PaymentRow& row : m_view.payments) {
        const qint64 value = kurusOf(row.amount);
        if (row.bank.trimmed().isEmpty()) {
            r.registerCash += value;
            continue;
        }
        int bank = -1;
        for (int k = 0; k < 3 && bank < 0; ++k) {
            if (!m_bankName[k].isEmpty() && m_bankName[k].compare(row.bank.trimmed(), Qt::CaseInsensitive) == 0)
                bank = k;
        }
        if (bank < 0)
            bank = m_payment >= RegisterPayment::Card1 ? static_cast<int>(m_payment) - 2 : 0;
        r.registerBanks[bank] += value;
    }
    if (m_view.payments.isEmpty()) {
        // No list came: the payment chosen last took the whole total.
        if (m_payment >= RegisterPayment::Card1)
            r.registerBanks[static_cast<int>(m_payment) - 2] = r.totalKurus;
        else
            r.registerCash = r.totalKurus;
    }
    const qint64 card = r.registerBanks[0] + r.registerBanks[1] + r.registerBanks[2];
    r.paidInCash = m_cashHanded > 0;
    r.paidKurus = qMax(m_reportedPaid, card + qMax(m_cashHanded, r.registerCash));
    if (m_returnMode)
        r.paymentKind = paymentKindWord(PaymentKind::Return);
    else
        r.paymentKind = paymentKindWord(card > 0 && r.registerCash <= 0 ? PaymentKind::Card : PaymentKind::Cash);
    return r;
}

void RegisterSaleFlow::forgetHeldSale()
{
    m_saleOnRegister = false;
    m_balance = 0;
    m_cashHanded = 0;
    m_reportedPaid = 0;
    m_journal.remove();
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
    m_view.posCashButtonVisible = false;
    m_view.sendButtonEnabled = false;
    for (bool& b : m_view.bankButtonVisible)
        b = false;
    for (bool& b : m_view.amountVisible)
        b = false;
    m_view.returnButtonVisible = false;
    // Nothing is paid here, and a held payment would go to that receipt.
    m_polling = false;
    m_payment = RegisterPayment::None;
    m_view.highlightedAmount = -1;
    showPendingCancel();
}

void RegisterSaleFlow::showPendingCancel()
{
    // The receipt is cancelled whole only once its payments are.
    m_view.cancelButtonEnabled = !m_pendingReceipt || m_view.payments.isEmpty();
}

void RegisterSaleFlow::showPanel()
{
    // What the register reported belongs to the last receipt; this one starts empty.
    m_view.receiptTotal.clear();
    m_view.paid.clear();
    resetAmountsAndLists();
    m_view.recordButtonVisible = true;
    m_view.posCashButtonVisible = true;
    m_view.cancelButtonEnabled = true;
    m_view.returnButtonVisible = false;
    m_view.amountVisible[0] = true;
    // The banks as connecting showed them, whatever the last receipt hid.
    for (int k = 0; k < 3; ++k) {
        m_view.bankButtonVisible[k] = m_bankShown[k];
        m_view.amountVisible[k + 1] = m_bankShown[k];
    }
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
    if (m_saleOnRegister) {
        // The sale on the register comes back as it was sent, to be paid or cancelled.
        m_view.open = true;
        m_view.focus = RegisterPanelView::Focus::CashField;
        return;
    }
    m_sale = sale;
    m_returnMode = false;
    showPanel();
}

RegisterEffects RegisterSaleFlow::openReturn(const RegisterSale& sale)
{
    if (m_saleOnRegister) {
        openSale(sale);
        return {};
    }
    m_sale = sale;
    m_returnMode = true;
    showPanel();
    return sendSale();
}

RegisterEffects RegisterSaleFlow::sendSale()
{
    RegisterEffects effects;
    if (!m_view.open || !m_view.sendButtonEnabled || m_saleOnRegister)
        return effects;
    // The journal stands before the sale goes out, so a crash cannot lose it.
    QString error;
    if (!m_journal.path().isEmpty() && !m_journal.write(m_sale, m_returnMode, &error)) {
        effects.alertText = QStringLiteral("Satış yazarkasaya gönderilmedi: ") + error;
        return effects;
    }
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
    effects.send = BridgeProtocol::saleMessages(m_printsBarcodes, m_sale.caption, m_sale.lines);
    m_saleOnRegister = true;
    m_cashHanded = 0;
    m_reportedPaid = 0;
    return effects;
}

void RegisterSaleFlow::restoreSentSale(const RegisterSale& sale, bool asReturn)
{
    m_sale = sale;
    m_returnMode = asReturn;
    m_saleOnRegister = true;
    m_ready = false;
    m_cashHanded = 0;
    m_reportedPaid = 0;
    resetAmountsAndLists();
    m_view.sendButtonEnabled = false;
    m_view.recordButtonVisible = !asReturn;
    m_view.posCashButtonVisible = true;
    m_view.cancelButtonEnabled = true;
    for (bool& b : m_view.bankButtonVisible)
        b = !asReturn;
    m_view.amountVisible[0] = true;
    for (int k = 1; k < 4; ++k)
        m_view.amountVisible[k] = !asReturn;
    m_view.returnButtonVisible = asReturn;
}

void RegisterSaleFlow::choosePayment(RegisterPayment payment)
{
    if (m_polling || payment == RegisterPayment::None || !m_view.open)
        return;
    // Only through a button that is shown.
    const bool shown = payment == RegisterPayment::Cash ? m_view.posCashButtonVisible
                                                        : m_view.bankButtonVisible[static_cast<int>(payment) - 2];
    if (!shown)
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
        if (amountOf(0) > 0) {
            effects.send.append(BridgeProtocol::cashPayment(m_view.amounts[0]));
            const qint64 handed = kurusOf(m_view.amounts[0]);
            if (m_saleOnRegister)
                m_cashHanded += handed;
            // More cash than the balance: the change is due at once.
            if (m_saleOnRegister && m_balance > 0 && handed > m_balance)
                m_view.banner = QStringLiteral("Nakit Ödeme - Para Üstü: ") + Num::amount(double(handed - m_balance) / 100);
        }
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
    return pressEscape();
}

RegisterEffects RegisterSaleFlow::pressEscape()
{
    if (!m_view.cancelButtonEnabled)
        return {};
    return cancelOnRegister();
}

RegisterEffects RegisterSaleFlow::cancelOnRegister()
{
    RegisterEffects effects;
    effects.send.append(BridgeProtocol::cancelReceipt());
    closePanel();
    // The receipt is gone on the register: nothing waits to be paid on it,
    // a payment chosen for it is not sent to the next one, and a cancelled
    // receipt is never sent again from the last-receipt file.
    m_lastReceipt.remove();
    forgetHeldSale();
    m_pendingReceipt = false;
    m_resend = false;
    m_polling = false;
    m_payment = RegisterPayment::None;
    showPendingCancel();
    return effects;
}

RegisterEffects RegisterSaleFlow::payWithoutRegister()
{
    RegisterEffects effects;
    if (!m_view.open || !m_view.recordButtonVisible)
        return effects;
    if (m_saleOnRegister) {
        effects.alertText = QStringLiteral("Satış yazarkasaya gönderildi; kasadan ayrıca kaydedilemez. Ödemeyi "
                                           "yazarkasada alın ya da önce İptal (Esc) ile fişi iptal edin.");
        return effects;
    }
    effects.recordWithoutRegister = true;
    return effects;
}

void RegisterSaleFlow::clearUnrecordedKind()
{
    if (m_lastReceipt.exists())
        m_lastReceipt.writePaymentKind(QString());
}

void RegisterSaleFlow::finishWithoutRegister(const QString& choice)
{
    if (!choice.isEmpty() && choice != paymentKindWord(PaymentKind::Return))
        m_lastReceipt.writePaymentKind(choice);
    else
        clearUnrecordedKind();
    closePanel();
    m_saleOnRegister = false;
    m_payment = RegisterPayment::None;
    m_polling = false;
    resetAmountsAndLists();
}

QString RegisterSaleFlow::resendRefusal() const
{
    if (m_saleOnRegister || m_view.open || m_resend)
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
    m_resendTotal = Num::parseOr(m_lastReceipt.total(), 0);
    resetAmountsAndLists();
    effects.send = {BridgeProtocol::barcodeSwitch(m_printsBarcodes), BridgeProtocol::saleClear(),
                    BridgeProtocol::footerCaption(m_lastReceipt.caption()), BridgeProtocol::footer2(),
                    BridgeProtocol::footer3(), BridgeProtocol::footer4(), BridgeProtocol::footer5()};
    effects.send += m_lastReceipt.lineMessages();
    // Sent once: whatever becomes of it (a crash included), it is not offered again.
    m_lastReceipt.writePaymentKind(QString());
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
