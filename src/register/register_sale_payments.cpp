// SPDX-License-Identifier: GPL-3.0-or-later
// The receipt held on the register: its payments, its end (paid and
// recorded, or cancelled) and its restore from the journal.
#include "register/register_sale_flow.h"

#include "sales/payment_kind.h"

using P = RegisterPhase;

namespace {

Money moneyOf(const QString& amount)
{
    return Money::parse(amount).value_or(Money());
}

} // namespace

void RegisterSaleFlow::takePaymentOk(RegisterEffects& effects)
{
    if (m_state.phase == P::Resending) {
        // The resent receipt is over: nothing of it stays for the next panel.
        m_lastReceipt.remove();
        dropPayment();
        resetAmountsAndLists();
        enter(P::Idle);
        return;
    }
    // Booked only to the receipt open on the register: its own figures say
    // it is paid. A late report of a receipt cancelled or replaced is not.
    Money listed;
    for (const BridgeProtocol::PaymentRow& row : m_state.payments)
        listed += moneyOf(row.amount);
    const Money total = m_sale.total();
    const bool paidUp = !m_balance || *m_balance == Money() || m_reportedPaid >= total || listed >= total;
    const bool ours = m_state.phase == P::Sent && m_reportedTotal && *m_reportedTotal == total && paidUp;
    if (!ours) {
        if (m_state.phase != P::Paid)
            effects.alertText = QStringLiteral("Yazarkasa bir fişin ödendiğini bildirdi, ama kasada ödemesi beklenen "
                                               "fiş bu değil; hiçbir satışa kaydedilmedi. Yazarkasanın son fişini "
                                               "kontrol edin.");
        return;
    }
    markPaid(effects);
}

void RegisterSaleFlow::markPaid(RegisterEffects& effects)
{
    m_paidRecord = recordOfPayments();
    enter(P::Paid);
    // Durable before the record is asked for: a crash from here on records
    // it at the next start and never sends it again.
    QString error;
    if (!writeJournal(&error))
        effects.alertText = QStringLiteral("Ödeme alındı, ancak kaydı diske yazılamadı: ") + error;
    // Paid on the register: it is never sent again from the last-receipt file.
    m_lastReceipt.remove();
    dropPayment();
    resetAmountsAndLists();
    m_ready = false;
    closePanel();
    setBanner(QStringLiteral("Ödendi, Kaydediliyor..."), RegisterColour::Green);
    effects.record = m_paidRecord;
}

void RegisterSaleFlow::recorded()
{
    if (m_state.phase != P::Paid)
        return;
    forgetHeldSale();
    enter(P::Idle);
    closePanel();
    resetAmountsAndLists();
}

RegisterRecord RegisterSaleFlow::recordOfPayments() const
{
    RegisterRecord r;
    r.sale = m_sale;
    r.asReturn = m_state.returnMode;
    r.cash = m_sale.cash;
    r.card = m_sale.card;
    r.total = m_sale.total();
    // The register's split: a payment without a bank is cash, one through a
    // bank goes to the bank of that name (or of the button that paid it).
    for (const BridgeProtocol::PaymentRow& row : m_state.payments) {
        const Money value = moneyOf(row.amount);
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
            bank = qMax(0, RegisterPayments::kind(m_state.payment).bank);
        r.registerBanks[bank] += value;
    }
    if (m_state.payments.isEmpty()) {
        // No list came: the payment chosen last took the whole total.
        const int bank = RegisterPayments::kind(m_state.payment).bank;
        if (bank >= 0)
            r.registerBanks[bank] = r.total;
        else
            r.registerCash = r.total;
    }
    const Money card = r.registerCard();
    r.paidInCash = m_sent[0] > Money();
    r.paid = qMax(m_reportedPaid, card + qMax(m_sent[0], r.registerCash));
    if (m_state.returnMode)
        r.paymentKind = paymentKindWord(PaymentKind::Return);
    else
        r.paymentKind = paymentKindWord(card > Money() && r.registerCash <= Money() ? PaymentKind::Card : PaymentKind::Cash);
    return r;
}

bool RegisterSaleFlow::writeJournal(QString* error)
{
    if (m_journal.path().isEmpty())
        return true;
    SentReceiptJournal::Entry e{m_sale, m_state.returnMode, {}, m_paidRecord};
    for (int f = 0; f < 4; ++f)
        e.sent[f] = m_sent[f];
    return m_journal.write(e, error);
}

void RegisterSaleFlow::choosePayment(RegisterPayment payment)
{
    if (m_paymentQueued || payment == RegisterPayment::None || !m_state.open)
        return;
    // Only through a button that is shown.
    const RegisterPanelView v = view();
    const int bank = RegisterPayments::kind(payment).bank;
    if (!(bank < 0 ? v.posCashButtonVisible : v.bankButtonVisible[bank]))
        return;
    m_state.payment = payment;
    // The kind just chosen is kept, so a resend finds the real payment.
    m_lastReceipt.writePaymentKind(paymentText(payment));
    setBanner(bank < 0 ? QStringLiteral("Nakit Ödeme") : QStringLiteral("Kredili Ödeme"), RegisterColour::Green);
    m_paymentQueued = true;
}

RegisterEffects RegisterSaleFlow::pollPayment()
{
    RegisterEffects effects;
    if (!m_paymentQueued || !m_ready)
        return effects;
    m_paymentQueued = false;
    const RegisterPaymentKind& kind = RegisterPayments::kind(m_state.payment);
    if (kind.field < 0 || amountOf(kind.field) <= Money())
        return effects;
    const Money amount = amountOf(kind.field);
    const bool held = m_state.phase == P::Sent;
    if (held) {
        // Each payment is in the journal before it goes out.
        m_sent[kind.field] += amount;
        QString error;
        if (!writeJournal(&error)) {
            m_sent[kind.field] -= amount;
            effects.alertText = QStringLiteral("Ödeme yazarkasaya gönderilmedi: ") + error;
            return effects;
        }
    }
    if (kind.bank < 0) {
        effects.send.append(BridgeProtocol::cashPayment(m_state.amounts[0]));
        // More cash than the balance: the change is due at once.
        if (held && m_balance && *m_balance > Money() && amount > *m_balance)
            m_state.banner = QStringLiteral("Nakit Ödeme - Para Üstü: ") + (amount - *m_balance).text();
    } else {
        effects.send.append(BridgeProtocol::cardPayment(m_bankIndex[kind.bank], m_state.amounts[kind.field]));
    }
    return effects;
}

RegisterEffects RegisterSaleFlow::payReturn()
{
    RegisterEffects effects;
    if (!m_ready || amountOf(0) <= Money())
        return effects;
    if (m_state.phase == P::Sent) {
        m_sent[0] += amountOf(0);
        QString error;
        if (!writeJournal(&error)) {
            m_sent[0] -= amountOf(0);
            effects.alertText = QStringLiteral("İade ödemesi yazarkasaya gönderilmedi: ") + error;
            return effects;
        }
    }
    effects.send.append(BridgeProtocol::returnPayment(m_state.amounts[0]));
    return effects;
}

RegisterEffects RegisterSaleFlow::cancelPayment(int row)
{
    RegisterEffects effects;
    if (row >= 0 && row < m_state.payments.size())
        effects.send.append(BridgeProtocol::cancelPayment(m_state.payments.at(row).number));
    return effects;
}

Money RegisterSaleFlow::amountOf(int field) const
{
    return moneyOf(m_state.amounts[field]);
}

RegisterEffects RegisterSaleFlow::reopenHeldSale()
{
    RegisterEffects effects;
    showPanel(RegisterPanelView::Focus::CashField);
    if (m_registerHolds || !m_paired || !m_pairedUnasked || m_askingAgain) {
        if (m_state.bannerColour != RegisterColour::Red)
            setBanner(m_ready ? RegisterBanner::pay() : RegisterBanner::wait(), RegisterColour::LightOrange);
        return effects;
    }
    // The register named no open receipt at pairing. Asked once more: its
    // answer comes after anything it still had to say of the first.
    m_askingAgain = true;
    setBanner(RegisterBanner::wait(), RegisterColour::LightOrange);
    effects.send.append(BridgeProtocol::pairing(m_device));
    return effects;
}

void RegisterSaleFlow::settleUnheldReceipt(RegisterEffects& effects)
{
    // Paired twice, and the register named no open receipt: it closed it.
    const Money cards = m_sent[1] + m_sent[2] + m_sent[3];
    if (m_sent[0] + cards >= m_sale.total() && m_sale.total() > Money()) {
        // What it took is what was sent for it; cash above the rest was change.
        m_state.payments.clear();
        if (m_sale.total() > cards)
            m_state.payments.append({QStringLiteral("1"), QStringLiteral("Nakit"), (m_sale.total() - cards).text(), QString()});
        for (int k = 0; k < 3; ++k) {
            if (m_sent[k + 1] > Money())
                m_state.payments.append({QString::number(k + 2), QStringLiteral("Kredi"), m_sent[k + 1].text(),
                                         m_bankName[k].isEmpty() ? QStringLiteral("Banka") : m_bankName[k]});
        }
        markPaid(effects);
        return;
    }
    // Nothing says it was paid: the cashier decides, with the facts, to send it again.
    effects.alertText = QStringLiteral("Yazarkasa %1 fişini açık göstermiyor; kasadan gönderilen ödemeler (%2) "
                                       "toplamı (%3) karşılamıyor. Fiş yazarkasada ödenmediyse F3 ile yeniden "
                                       "gönderin, ödendiyse yazarkasanın son fişini kontrol edin.")
                            .arg(m_sale.caption, (m_sent[0] + cards).text(), m_sale.grandTotal);
    forgetHeldSale();
    enter(P::Open);
    showPanel(RegisterPanelView::Focus::CashField);
    setBanner(RegisterBanner::send(), RegisterColour::LightOrange);
}

RegisterEffects RegisterSaleFlow::restoreSentSale(const SentReceiptJournal::Entry& entry)
{
    RegisterEffects effects;
    restoreSentSale(entry.sale, entry.asReturn);
    for (int f = 0; f < 4; ++f)
        m_sent[f] = entry.sent[f];
    if (entry.paid) {
        m_paidRecord = entry.paid;
        enter(P::Paid);
        effects.record = m_paidRecord;
    }
    return effects;
}

void RegisterSaleFlow::restoreSentSale(const RegisterSale& sale, bool asReturn)
{
    m_sale = sale;
    m_state.returnMode = asReturn;
    enter(P::Sent);
    m_ready = false;
    m_registerHolds = false;
    m_pairedUnasked = false; // the next pairing asks the register about it
    m_reportedPaid = Money();
    for (Money& m : m_sent)
        m = Money();
    m_reportedTotal.reset();
    m_balance.reset();
    resetAmountsAndLists();
    m_state.receiptTotal = sale.grandTotal;
}

RegisterEffects RegisterSaleFlow::pressEscape()
{
    if (!view().cancelButtonEnabled)
        return {};
    if (m_state.phase == P::Paid) {
        closePanel(); // a paid receipt is never cancelled; F2 records it
        return {};
    }
    if (m_state.phase == P::Sent && !m_paired) {
        // The cancel would not reach the register, which may take the receipt meanwhile.
        RegisterEffects effects;
        effects.alertText = QStringLiteral("Yazarkasa bağlantısı yok; %1 fişi iptal edilemez. Ctrl+X ile bağlanın; "
                                           "fişin yazarkasadaki durumu o zaman görülür.")
                                .arg(m_sale.caption);
        return effects;
    }
    // Paired again and the register named no open receipt: it may have been paid.
    if (m_state.phase == P::Sent && !m_registerHolds && m_pairedUnasked)
        return reopenHeldSale();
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
    enter(P::Idle);
    dropPayment();
    return effects;
}
