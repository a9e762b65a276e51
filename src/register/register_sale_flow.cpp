// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_sale_flow.h"

#include "sales/payment_kind.h"
#include "shell/numbers.h"

using BridgeProtocol::Received;
using P = RegisterPhase;

namespace {

// Key suffixes for the bank buttons, by bank index: bank 0 gets F5, bank 2 gets F7.
const char* const kBankKeys[3] = {" [F5]", " [F6]", " [F7]"};
// Shown as the pairing text both when the link drops and when the register never answered before
// the window unlocked.
const QString kLostLink = QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)");

} // namespace

// Starts with the wait banner and every amount reading "0", with no payment chosen and empty
// lists.
RegisterSaleFlow::RegisterSaleFlow(const QString& lastReceiptPath, const QString& journalPath)
    : m_lastReceipt(lastReceiptPath), m_journal(journalPath)
{
    m_state.banner = RegisterBanner::wait();
    resetAmountsAndLists();
}

// Every phase change goes through here. A move missing from the transition table is still taken,
// but recorded as "From -> To" in m_strayTransitions; for example, Paid -> Open is recorded
// because only Paid -> Idle is listed.
void RegisterSaleFlow::enter(RegisterPhase phase)
{
    if (!RegisterPhases::allowed(m_state.phase, phase))
        m_strayTransitions.append(RegisterPhases::name(m_state.phase) + QStringLiteral(" -> ") + RegisterPhases::name(phase));
    m_state.phase = phase;
}

// The payment kind's word: Card2 gives "kredi2", and None, like any unlisted value, gives an empty
// string.
QString RegisterSaleFlow::paymentText(RegisterPayment payment)
{
    return QString::fromLatin1(RegisterPayments::kind(payment).word);
}

// Paid asks to record again with F2; any other phase is treated as an unpaid receipt on the
// register that must be paid or cancelled first.
QString RegisterSaleFlow::heldSaleText() const
{
    if (m_state.phase == P::Paid)
        return QStringLiteral("Yazarkasaya gönderilen %1 fişi (toplam %2) yazarkasada ödendi ama henüz kaydedilemedi. "
                              "F2 ile tekrar kaydedin; satış o zamana kadar değiştirilemez.")
            .arg(m_sale.caption, m_sale.grandTotal);
    return QStringLiteral("Yazarkasaya gönderilen %1 fişi (toplam %2) henüz ödenmedi. Önce o fişi F2 ile açıp "
                          "ödeyin ya da İptal (Esc) ile iptal edin; satış o zamana kadar değiştirilemez.")
        .arg(m_sale.caption, m_sale.grandTotal);
}

// True only for the commands listed here; every other command reports false.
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

// Taken from the same view the panel shows, so the keys' state always matches the buttons'
// visibility and enabling.
void RegisterSaleFlow::describeKeys(KeyContext& context) const
{
    const RegisterPanelView v = view();
    context.paymentMode = v.open;
    context.posSaleEnabled = v.sendButtonEnabled;
    context.recordVisible = v.recordButtonVisible;
    context.posCashVisible = v.posCashButtonVisible;
    context.cancelEnabled = v.cancelButtonEnabled;
    for (int k = 0; k < 3; ++k)
        context.bankVisible[k] = v.bankButtonVisible[k];
    context.returnVisible = v.returnButtonVisible;
}

// Accepts ASCII digits with at most one comma, the same rule as the panel's validator. "12,5"
// passes, while "1,2,3" and non-ASCII digits fail. Empty text passes.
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

// A bank with an empty caption stays hidden and keeps its earlier index and name. A caption "X"
// gives the button "X [F5]" and the card label "X:". Only aktif "1" locks the window and asks for
// the bridge to open.
RegisterEffects RegisterSaleFlow::connectRegister(const RegisterSettings& settings)
{
    RegisterEffects effects;
    m_printsBarcodes = settings.baryaz;
    m_device = settings.cihaz;
    for (int k = 0; k < 3; ++k) {
        const bool shown = !settings.bankCaption[k].isEmpty();
        m_state.bankShown[k] = shown;
        if (shown) {
            m_bankIndex[k] = settings.bankIndex[k];
            m_bankName[k] = settings.bankName[k];
            m_state.bankButtonCaption[k] = settings.bankCaption[k] + QLatin1String(kBankKeys[k]);
            m_state.cardCaption[k] = settings.bankCaption[k] + u':';
        }
    }
    if (settings.aktif == QLatin1String("1")) {
        m_state.windowEnabled = false;
        m_unlockPending = true;
        effects.openBridge = true;
    }
    return effects;
}

RegisterEffects RegisterSaleFlow::bridgeOpened()
{
    RegisterEffects effects;
    // The first message on a fresh bridge is the pairing request for the configured device.
    effects.send.append(BridgeProtocol::pairing(m_device));
    return effects;
}

void RegisterSaleFlow::loseLink(const QString& why)
{
    // Every flag about the register's answers is reset, so nothing decided on the old link carries
    // over to the next pairing.
    m_paired = false;
    m_registerHolds = false;
    m_pairedUnasked = false;
    m_askingAgain = false;
    m_ready = false;
    // A payment held for the receipt must not go out on a link that is gone.
    dropPayment();
    // A receipt from before that waited to be cancelled is named again at the next pairing.
    if (m_state.phase == P::Cancelling)
        enter(P::Idle);
    // Said where the cashier looks, until the link is back; no box piles up.
    m_state.pairingText = why;
    m_state.pairingColour = RegisterColour::Red;
}

RegisterEffects RegisterSaleFlow::bridgeClosed()
{
    // When nothing was up and no status was shown, the status is cleared again. When only a status
    // was shown, it reads "Pos Eşleme Yok". Otherwise the lost-link text stays.
    const bool wasUp = m_paired || m_state.open || holdsSale();
    const bool shown = !m_state.pairingText.isEmpty();
    loseLink(kLostLink);
    if (!wasUp && !shown)
        m_state.pairingText.clear();
    else if (!wasUp)
        m_state.pairingText = QStringLiteral("Pos Eşleme Yok");
    // The panel stays, so Ctrl+X can connect again from it.
    if (m_state.open)
        setBanner(QStringLiteral("Yazarkasa Bağlantısı Yok..."), RegisterColour::Red);
    return {};
}

void RegisterSaleFlow::unlockWindow()
{
    m_unlockPending = false;
    m_state.windowEnabled = true;
    // The register never answered: F2 records without it, and the header says so first.
    if (!m_paired && m_state.pairingText.isEmpty()) {
        m_state.pairingText = kLostLink;
        m_state.pairingColour = RegisterColour::Red;
    }
}

RegisterEffects RegisterSaleFlow::receiveMessage(const QString& text)
{
    RegisterEffects effects;
    // Each raw message is logged before it is read; an unreadable one also gets its error as a
    // second line.
    m_state.log.append(text);
    const BridgeProtocol::Message m = BridgeProtocol::read(text);
    switch (m.kind) {
    case Received::Unreadable:
        m_state.log.append(QStringLiteral("Okunamayan mesaj: ") + m.error);
        break;
    case Received::LostConnection61440:
    case Received::LostConnection61447:
        if (m_state.phase == P::Open) { // a sale panel whose sale never went out
            clearUnrecordedKind();
            enter(P::Idle);
        }
        closePanel();
        loseLink(kLostLink);
        // Re-enabled so the cashier is never left locked out after the link drops.
        m_state.windowEnabled = true;
        break;
    case Received::PairingOk:
        if (m_state.open && m_state.bannerColour == RegisterColour::Red)
            setBanner(RegisterBanner::wait(), RegisterColour::LightOrange); // the register says what it waits for
        m_paired = true;
        // Taken only when a second pairing answer arrives after the register was asked again, no
        // pending receipt was reported, and a sent sale is not held by the register.
        if (m_askingAgain && m_pairedUnasked && m_state.phase == P::Sent && !m_registerHolds) {
            m_askingAgain = false;
            settleUnheldReceipt(effects);
        }
        m_askingAgain = false;
        // A pairing while the register holds nothing counts as not yet asked about a pending
        // receipt; a PendingReceipt message clears this.
        m_pairedUnasked = !m_registerHolds;
        m_state.pairingText = QStringLiteral("Pos Eşleme Yapıldı");
        m_state.pairingColour = RegisterColour::PairedGreen;
        m_state.windowEnabled = true;
        break;
    case Received::PairingError:
        m_paired = false;
        m_state.pairingText = QStringLiteral("Pos Eşleme Yok");
        m_state.pairingColour = RegisterColour::Red;
        m_state.windowEnabled = true;
        break;
    case Received::Alert:
        effects.alertText = m.text;
        m_state.windowEnabled = true;
        break;
    case Received::TotalAmount:
    case Received::TotalPayment:
    case Received::Balance:
    case Received::PaymentOk:
    case Received::PaymentWait:
        readReceiptInfo(m, effects);
        break;
    case Received::PaymentListClear:
        m_state.payments.clear();
        break;
    case Received::PaymentListRow:
        m_state.payments.append(m.row);
        break;
    case Received::PendingReceipt:
        m_pairedUnasked = false;
        m_askingAgain = false;
        // While a sale is sent, the next TotalAmount decides in readTotal whether the pending
        // receipt is ours.
        if (m_state.phase == P::Sent)
            m_pendingHeard = true; // ours or not: its total tells
        else if (m_state.phase != P::Paid) // a paid receipt is recorded first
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
        m_state.receiptTotal = m.text;
        readTotal(m.amount);
        break;
    case Received::TotalPayment:
        m_state.paid = m.text;
        m_reportedPaid = m.amount;
        // During Cancelling, a reported paid amount of zero means all payments are gone, so the
        // cancel message for the receipt itself is queued.
        if (m_reportedPaid == Money() && m_state.phase == P::Cancelling)
            effects.send.append(cancelOnRegister().send);
        break;
    case Received::Balance:
        readBalance(m);
        break;
    case Received::PaymentOk:
        takePaymentOk(effects);
        break;
    default:
        break;
    }
}

// Only the first total after a PendingReceipt is compared. If it equals the held sale's total, the
// register holds ours and the panel opens for payment; otherwise the receipt goes to cancelling.
void RegisterSaleFlow::readTotal(Money total)
{
    m_reportedTotal = total;
    if (!m_pendingHeard)
        return;
    m_pendingHeard = false;
    if (total == m_sale.total()) {
        // The receipt left open on the register is the one held: paid from here on.
        m_registerHolds = true;
        showPanel(RegisterPanelView::Focus::CashField);
        setBanner(RegisterBanner::pay(), RegisterColour::LightOrange);
        return;
    }
    showPendingReceipt();
}

void RegisterSaleFlow::readBalance(const BridgeProtocol::Message& m)
{
    const Money balance = m.amount;
    // Every amount field shows the balance text, so whichever payment the cashier picks starts at
    // what is left to pay.
    for (QString& a : m_state.amounts)
        a = m.text;
    m_balance = balance;
    if (m_state.phase == P::Resending) {
        // The resent receipt is paid in cash by itself.
        if (balance == m_resendTotal && balance > Money()) {
            m_state.payment = RegisterPayment::Cash;
            m_ready = true;
            m_paymentQueued = true;
        }
        return;
    }
    // A receipt left from before waits for its payments to be cancelled.
    if (m_state.phase != P::Sent)
        return;
    // A reported total that differs from the held sale's means the figures belong to another
    // receipt, so they change nothing.
    if (m_reportedTotal && *m_reportedTotal != m_sale.total())
        return; // not the held receipt's figures
    m_registerHolds = true;
    if (m_state.returnMode) {
        if (balance == m_sale.total()) {
            setBanner(QStringLiteral("İade Bekleniyor..."), RegisterColour::Green);
            m_ready = true;
        }
        return;
    }
    if (!m_ready && !m_paymentQueued)
        m_state.banner = RegisterBanner::pay();
    // Ready once the register waits for what is left of the whole receipt
    // (a receipt still being built reports less).
    if (balance > Money() && balance + m_reportedPaid == m_sale.total())
        m_ready = true;
}

// Clears every figure the register reported for the held receipt, along with what was sent and the
// paid record, and removes the journal.
void RegisterSaleFlow::forgetHeldSale()
{
    m_registerHolds = false;
    m_pendingHeard = false;
    m_balance.reset();
    m_reportedTotal.reset();
    m_paidRecord.reset();
    m_reportedPaid = Money();
    for (Money& m : m_sent)
        m = Money();
    m_journal.remove();
}

void RegisterSaleFlow::showPendingReceipt()
{
    // The register holds a receipt that is not the held one (or none is held).
    enter(P::Cancelling);
    setBanner(QStringLiteral("Ödemelerin İptal Edilmesi Bekleniyor..."), RegisterColour::Green);
    m_ready = false;
    // The panel is opened directly, not through showPanel, so the receipt total keeps the
    // register's figure instead of the sale's.
    m_state.open = true;
    m_state.focus = RegisterPanelView::Focus::PaymentList;
    m_state.logVisible = false;
    // Nothing is paid here, and a held payment would go to that receipt.
    dropPayment();
}

void RegisterSaleFlow::setBanner(const QString& text, int colour)
{
    m_state.banner = text;
    m_state.bannerColour = colour;
}

void RegisterSaleFlow::showPanel(RegisterPanelView::Focus focus)
{
    m_state.open = true;
    m_state.focus = focus;
    m_state.logVisible = false;
    // The sale's total from the first moment; the register's figure replaces it.
    m_state.receiptTotal = m_sale.grandTotal;
}

void RegisterSaleFlow::closePanel()
{
    m_state.open = false;
    m_state.focus = RegisterPanelView::Focus::None;
}

void RegisterSaleFlow::dropPayment()
{
    // Clears both the queued payment and the chosen kind, so no amount field stays highlighted.
    m_paymentQueued = false;
    m_state.payment = RegisterPayment::None;
}

void RegisterSaleFlow::resetAmountsAndLists()
{
    for (QString& a : m_state.amounts)
        a = QStringLiteral("0");
    m_state.payment = RegisterPayment::None;
    m_state.payments.clear();
    m_state.log.clear();
}

// A Paid receipt only hands back its record to be stored again, and a Sent one is reopened. Any
// other phase starts a fresh Open sale with cleared amounts, waiting for F3.
RegisterEffects RegisterSaleFlow::openSale(const RegisterSale& sale)
{
    RegisterEffects effects;
    if (m_state.phase == P::Paid) {
        // Paid on the register but not yet recorded: recorded again, never sent again.
        effects.record = m_paidRecord;
        return effects;
    }
    if (m_state.phase == P::Sent)
        return reopenHeldSale();
    m_sale = sale;
    m_state.returnMode = false;
    enter(P::Open);
    resetAmountsAndLists();
    showPanel(RegisterPanelView::Focus::CashField);
    m_state.paid.clear();
    m_ready = false;
    setBanner(RegisterBanner::send(), RegisterColour::LightOrange);
    return effects;
}

RegisterEffects RegisterSaleFlow::openReturn(const RegisterSale& sale)
{
    // With a sale held, a return is not opened. openSale re-records it or reopens it instead.
    if (holdsSale())
        return openSale(sale);
    m_sale = sale;
    enter(P::Open);
    m_state.returnMode = true;
    resetAmountsAndLists();
    showPanel(RegisterPanelView::Focus::CashField);
    m_state.paid.clear();
    m_ready = false;
    // A return goes out at once, without waiting for F3.
    return sendSale();
}

RegisterEffects RegisterSaleFlow::sendSale()
{
    RegisterEffects effects;
    // Does nothing unless the panel is open on an unsent sale, so a repeated F3 cannot send the
    // same sale twice.
    if (!m_state.open || m_state.phase != P::Open)
        return effects;
    forgetHeldSale();
    // The journal stands before the sale goes out, so a crash cannot lose it.
    QString error;
    // On a failed journal write the phase stays Open and nothing is sent, so the cashier can try
    // again.
    if (!writeJournal(&error)) {
        effects.alertText = QStringLiteral("Satış yazarkasaya gönderilmedi: ") + error;
        return effects;
    }
    enter(P::Sent);
    m_resendTotal = Money();
    effects.send = BridgeProtocol::saleMessages(m_printsBarcodes, m_sale.caption, m_sale.lines);
    // The register counts as holding the sale only if it was paired when the sale went out.
    m_registerHolds = m_paired;
    setBanner(RegisterBanner::wait(), RegisterColour::LightOrange);
    return effects;
}

void RegisterSaleFlow::setAmount(int field, const QString& text)
{
    // An out-of-range field or text that is not an amount is ignored, so the state keeps the last
    // valid amount.
    if (field >= 0 && field < 4 && isAmountInput(text))
        m_state.amounts[field] = text;
}

void RegisterSaleFlow::toggleLog()
{
    // Only shows or hides the log; its messages are kept either way.
    m_state.logVisible = !m_state.logVisible;
}
