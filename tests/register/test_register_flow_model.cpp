// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of panel keys, buttons and bridge messages run against
// RegisterSaleFlow and a small register of our own. After every step:
//  - a sale is recorded at most once, and only as it was sent;
//  - a return is never recorded as a sale;
//  - nothing goes to the register again without a question, and never a
//    receipt the register reported paid or that was cancelled;
//  - no payment key reaches a command whose button is hidden or disabled;
//  - the flow moves only along its phase table;
//  - at the end, once the link is back and the cashier pressed F2, every
//    receipt the register was paid for is recorded exactly once, or the
//    cashier was told of a payment booked to no sale.
// Crashes (also in the middle of a save) and full disks (for one step, and
// at the save) are among the events.
// A broken rule prints the seed and the steps that led to it.
// KASAPRO_MODEL_RUNS sets how many sequences run (300 by default).
#include "register/register_sale_flow.h"
#include "register/sent_receipt_journal.h"
#include "support/injected_faults.h"
#include "support/sale_lines.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Turns a Qt key code into the name used in the trace; any key not matched by the first two cases
// is treated as a function key, so Qt::Key_F5 gives F1's code plus 4 and prints "F5".
QString keyName(int key)
{
    switch (key) {
    case Qt::Key_Escape: return QStringLiteral("Esc");
    case Qt::Key_X: return QStringLiteral("Ctrl+X");
    default: return QStringLiteral("F") + QString::number(key - Qt::Key_F1 + 1);
    }
}

// Formats kuruş with a comma and two digits: 12345 gives "123,45" and 5 gives "0,05".
QString amountText(qint64 kurus)
{
    return QString::number(kurus / 100) + u',' + QString::number(kurus % 100).rightJustified(2, u'0');
}

// Reads an amount written like amountText's output back into kuruş: "1.234,56" loses its dot, gets
// a decimal point, and 1234.56 × 100 rounds to 123456.
qint64 kurusOf(const QString& text)
{
    QString t = text;
    t.remove(u'.');
    t.replace(u',', u'.');
    return std::llround(t.toDouble() * 100);
}

// Settings for the paired register, with three banks whose names "Banka 1".."Banka 3" match what
// registerTakes books for Kredi payments at index 0..2.
RegisterSettings settings()
{
    RegisterSettings s;
    s.aktif = QStringLiteral("1");
    s.baryaz = QStringLiteral("0");
    s.cihaz = QStringLiteral("1001-Yazarkasa A");
    for (int k = 0; k < 3; ++k) {
        s.bankName[k] = QStringLiteral("Banka %1").arg(k + 1);
        s.bankIndex[k] = QString::number(k);
        s.bankCaption[k] = s.bankName[k];
    }
    return s;
}

// The register: one receipt at a time, payments on it, and what it says back.
struct RegisterModel {
    QString caption;
    qint64 total = 0;
    bool open = false;
    struct Payment {
        int number;
        qint64 amount;
        QString bank;
    };
    QList<Payment> payments;
    // Numbers handed to payments; Odemeiptal finds the payment to remove by this number.
    int nextPayment = 1;

    qint64 paid() const
    {
        qint64 sum = 0;
        for (const Payment& p : payments)
            sum += p.amount;
        return sum;
    }
    bool pending() const { return open; }
    // Builds what the register reports after a change: a clear line, one line per payment, then
    // the total, the amount paid and the remaining balance, which is held at zero when overpaid.
    QStringList state() const
    {
        QStringList out{QStringLiteral("OdemeListesiClear|")};
        for (const Payment& p : payments)
            out << QStringLiteral("OdemeListesi|%1|Odeme|0|0|0|%2|0|0|%3|").arg(p.number).arg(amountText(p.amount), p.bank);
        out << QStringLiteral("FisBilgileri|TotalReceiptAmount|") + amountText(total) + u'|'
            << QStringLiteral("FisBilgileri|TotalReceiptPayment|") + amountText(paid()) + u'|'
            << QStringLiteral("FisBilgileri|Bakiye|") + amountText(qMax<qint64>(0, total - paid())) + u'|';
        return out;
    }
};

// What the till last did with a receipt (by its caption).
enum class Fate { Sent, Paid, Cancelled, RecordedWithoutRegister };

// The receipt the till last put on the register and whether it went as a return, which record
// compares against.
struct Sent {
    RegisterSale sale;
    bool asReturn = false;
};

class Run {
public:
    // Removes any files left from an earlier sequence so that every seed starts from an empty
    // folder.
    Run(quint32 seed, const QString& dir) : m_random(seed), m_dir(dir)
    {
        QFile::remove(okc());
        QFile::remove(journal());
        startTill();
    }

    // Empty while every rule holds; otherwise what broke.
    QString step()
    {
        // Only the first rule broken within the step is kept, because breaks never overwrites.
        m_broken.clear();
        // Weighted so that sales get sent, paid, lost and resent within a sequence.
        static const struct {
            int weight;
            void (Run::*action)();
        } actions[] = {{3, &Run::scan},          {2, &Run::pressF2},          {1, &Run::pressF12},
                       {5, &Run::pressPanelKey}, {1, &Run::clickCancelButton}, {1, &Run::clickCancelPayment},
                       {1, &Run::editCash},      {2, &Run::tick},             {6, &Run::registerWorks},
                       {6, &Run::deliver},       {2, &Run::loseRegister},     {1, &Run::closeBridge},
                       {1, &Run::reconnect},     {1, &Run::strayMessage},     {3, &Run::resend},
                       {1, &Run::restart},       {1, &Run::diskFullStep},     {1, &Run::toggleFailingSave}};
        // The weights add up to 39; a pick of 7 skips scan (7→4), F2 (4→2) and F12 (2→1), then
        // lands on the panel key, whose weight of 5 is above 1.
        int total = 0;
        for (const auto& a : actions)
            total += a.weight;
        int pick = m_random.bounded(total);
        for (const auto& a : actions) {
            if (pick < a.weight) {
                (this->*a.action)();
                break;
            }
            pick -= a.weight;
        }
        // Runs after every action, so a button that gets hidden while its key still routes is
        // caught at the step where it happens.
        checkKeys();
        if (!m_flow->strayTransitions().isEmpty())
            breaks(QStringLiteral("a transition outside the phase table: ") + m_flow->strayTransitions().join(u' '));
        return m_broken;
    }

    // The link comes back and the cashier takes up whatever is held; then
    // every receipt the register took must be recorded once.
    QString settle()
    {
        // Saves work again so that every payment can be recorded during settling.
        m_broken.clear();
        m_failingSave = false;
        note(QStringLiteral("settle: link back, the register and the till say all they have"));
        reconnect();
        // Up to three F2 presses; each is preceded by up to 50 rounds in which both inboxes are
        // drained until neither side has anything left to say.
        for (int f2 = 0; f2 < 3; ++f2) {
            for (int round = 0; round < 50 && (!m_registerInbox.isEmpty() || !m_tillInbox.isEmpty()); ++round) {
                while (!m_registerInbox.isEmpty())
                    registerTakes(m_registerInbox.takeFirst());
                while (!m_tillInbox.isEmpty()) {
                    const QString text = m_tillInbox.takeFirst();
                    note(QStringLiteral("  till hears %1").arg(text));
                    apply(m_flow->receiveMessage(text));
                }
            }
            // Once the flow holds no sale there is nothing left for the cashier to take up.
            if (!m_flow->holdsSale())
                break;
            note(QStringLiteral("F2 on the held sale"));
            apply(m_flow->openSale(m_flow->heldSale()));
        }
        // Counts receipts the register reported paid that were never recorded; each one must be
        // matched by an alert counted in m_toldUnbooked.
        int unbooked = 0;
        for (const QString& caption : std::as_const(m_paidOnRegister)) {
            if (!m_recorded.contains(caption))
                ++unbooked;
        }
        if (unbooked > m_toldUnbooked)
            breaks(QStringLiteral("a receipt the register took was neither recorded nor shown to the cashier"));
        if (!m_flow->strayTransitions().isEmpty())
            breaks(QStringLiteral("a transition outside the phase table: ") + m_flow->strayTransitions().join(u' '));
        return m_broken;
    }
    const QStringList& trace() const { return m_trace; }

private:
    // Both files live in the run's folder, so startTill can read them back after a simulated
    // crash.
    QString okc() const { return m_dir + QStringLiteral("/okcsonfis.tkm"); }
    QString journal() const { return m_dir + QStringLiteral("/okcbekleyen.json"); }
    // The receipt number is padded to four digits: receipt 7 gives "KASA:0010007".
    QString caption() const { return QStringLiteral("KASA:001%1").arg(m_receipt, 4, 10, QLatin1Char('0')); }

    void note(const QString& what) { m_trace.append(what); }
    void breaks(const QString& rule)
    {
        if (m_broken.isEmpty())
            m_broken = rule;
    }

    // Builds a fresh flow over the same files, as the till does on start, and drops any message
    // still in flight.
    void startTill()
    {
        m_flow = std::make_unique<RegisterSaleFlow>(okc(), journal());
        m_tillInbox.clear();
        m_registerInbox.clear();
        m_linkUp = true;
        std::optional<RegisterRecord> paid;
        // A sale kept in the journal comes back into the window; when restoreSentSale returns a
        // record, that sale is booked before the register is contacted.
        if (const auto kept = m_flow->journal().read()) {
            paid = m_flow->restoreSentSale(*kept).record;
            m_window = kept->sale;
        }
        if (paid) {
            note(QStringLiteral("  the journal says %1 was paid: recorded at start").arg(paid->sale.caption));
            record(*paid);
        }
        apply(m_flow->connectRegister(settings()));
        apply(m_flow->bridgeOpened());
        m_flow->unlockWindow();
    }

    // The window's sale with the caption and number of the current receipt; m_receipt goes up only
    // when a sale is recorded.
    RegisterSale windowSale() const
    {
        RegisterSale s = m_window;
        s.caption = caption();
        s.receiptNumber = QString::number(m_receipt);
        return s;
    }

    // What the sales window and the controller do with the flow's answer.
    void apply(const RegisterEffects& e, bool confirmedResend = false)
    {
        for (const QString& text : e.send) {
            // SatisGonder may appear only while a send key is being handled (m_sending) or after a
            // confirmed resend.
            if (text == QLatin1String("satis|SatisGonder|") && !confirmedResend && !m_sending)
                breaks(QStringLiteral("a sale went to the register without F3, F12 or a question"));
            // The till cancels the receipt it sent.
            if (text == QLatin1String("fisiptal|") && m_sent && m_fate.value(m_sent->sale.caption) == Fate::Sent)
                m_fate[m_sent->sale.caption] = Fate::Cancelled;
            // While the link is down, sent messages are lost, as they would be with the bridge
            // closed.
            if (m_linkUp)
                m_registerInbox.append(text);
        }
        // Each alert with this phrase counts as one payment the cashier was told about, which
        // settle weighs against unbooked receipts.
        if (!e.alertText.isEmpty() && e.alertText.contains(QStringLiteral("hiçbir satışa kaydedilmedi")))
            ++m_toldUnbooked;
        if (e.record)
            record(*e.record);
        if (e.recordWithoutRegister)
            recordWithDialog();
    }

    // Checks each recording against m_sent, then clears the window and moves to the next receipt
    // before calling recorded() on the flow.
    void record(const RegisterRecord& r)
    {
        // A failed save leaves m_sent, the window and the receipt number as they were, so the same
        // sale can be recorded later.
        if (m_failingSave) {
            note(QStringLiteral("  -> the save of %1 fails (disk full)").arg(r.sale.caption));
            return;
        }
        // One recording in twelve dies mid-save: the flow is rebuilt from its files, and the
        // journal decides whether the sale comes back.
        if (m_random.bounded(12) == 0) {
            note(QStringLiteral("  -> the till dies while saving %1, and starts again").arg(r.sale.caption));
            m_window = RegisterSale{};
            m_flow.reset();
            startTill();
            return;
        }
        note(QStringLiteral("  -> recorded %1 %2").arg(r.sale.caption, r.asReturn ? QStringLiteral("iade") : QString()));
        if (!m_sent) {
            breaks(QStringLiteral("a sale was recorded that was never sent"));
            return;
        }
        // Lines are compared cell by cell and in order, together with caption and grand total,
        // against what was sent.
        bool same = r.sale.lines.size() == m_sent->sale.lines.size();
        for (qsizetype i = 0; same && i < r.sale.lines.size(); ++i)
            same = r.sale.lines.at(i).cells == m_sent->sale.lines.at(i).cells;
        if (!same || r.sale.caption != m_sent->sale.caption || r.sale.grandTotal != m_sent->sale.grandTotal)
            breaks(QStringLiteral("the sale recorded is not the one sent"));
        if (r.asReturn != m_sent->asReturn)
            breaks(m_sent->asReturn ? QStringLiteral("a return was recorded as a sale")
                                    : QStringLiteral("a sale was recorded as a return"));
        // The caption is inserted even when it repeats, so only the first duplicate is reported
        // for a given caption.
        if (m_recorded.contains(r.sale.caption))
            breaks(QStringLiteral("a sale was recorded twice"));
        m_recorded.insert(r.sale.caption);
        m_fate[r.sale.caption] = Fate::Paid;
        m_sent.reset();
        m_window = RegisterSale{};
        ++m_receipt;
        m_flow->recorded();
    }

    // Books the current window through the dialog; the sale never reached the register, so its
    // fate makes it eligible for a resend.
    void recordWithDialog()
    {
        if (m_flow->returnMode())
            breaks(QStringLiteral("\"Nakit [F2]\" recorded a return as a sale"));
        note(QStringLiteral("  -> recorded %1 through the dialog").arg(caption()));
        // The caption comes from the current receipt number, not from m_sent.
        if (m_recorded.contains(caption()))
            breaks(QStringLiteral("a sale was recorded twice"));
        m_recorded.insert(caption());
        m_fate[caption()] = Fate::RecordedWithoutRegister;
        m_flow->finishWithoutRegister(QStringLiteral("nakit"));
        m_window = RegisterSale{};
        ++m_receipt;
    }

    void scan()
    {
        // While the panel is open, scans are not possible, so nothing is added.
        if (m_flow->view().open)
            return; // the panel takes the keys
        if (m_flow->holdsSale()) {
            note(QStringLiteral("scan (refused: a sale is on the register)"));
            return;
        }
        // bounded's upper bound is exclusive, so prices run from 1,00 to 39,00; the barcode is the
        // price in kuruş.
        const qint64 price = 100 * m_random.bounded(1, 40);
        m_window.lines.append(lineWith({{ColBarcode, QString::number(price)}, {ColName, QStringLiteral("URUN")},
                                        {ColQuantity, QStringLiteral("1")}, {ColUnitPrice, amountText(price)},
                                        {ColVat, QStringLiteral("20")}, {ColLineTotal, amountText(price)}}));
        // The grand total is summed again over every line, so 5,00 and 12,00 give "17,00".
        qint64 total = 0;
        for (const SaleLine& l : m_window.lines)
            total += kurusOf(l[ColLineTotal]);
        m_window.grandTotal = amountText(total);
        m_window.cash = m_window.card = QStringLiteral("0,00");
        note(QStringLiteral("scan %1 (sale %2)").arg(amountText(price), m_window.grandTotal));
    }

    void pressF2()
    {
        if (m_flow->view().open)
            return pressKey(Qt::Key_F2);
        if (m_window.lines.isEmpty() && !m_flow->holdsSale())
            return;
        // Unpaired and with nothing held: the window writes the last receipt and books it as paid
        // in cash without going through the flow.
        if (!m_flow->paired() && !m_flow->holdsSale()) {
            note(QStringLiteral("F2, not paired: the record-type dialog"));
            m_flow->lastReceipt().write(m_window.lines, caption(), m_window.grandTotal);
            m_flow->lastReceipt().writePaymentKind(QStringLiteral("nakit"));
            m_recorded.insert(caption());
            m_fate[caption()] = Fate::RecordedWithoutRegister;
            m_window = RegisterSale{};
            ++m_receipt;
            return;
        }
        note(QStringLiteral("F2"));
        // A held sale already has its last receipt; only a new one writes the file.
        if (!m_flow->holdsSale())
            m_flow->lastReceipt().write(m_window.lines, caption(), m_window.grandTotal);
        m_flow->openSale(windowSale());
    }

    void pressF12()
    {
        // A return needs lines, a paired register, no held sale and a closed panel.
        if (m_flow->view().open || m_window.lines.isEmpty() || !m_flow->paired() || m_flow->holdsSale())
            return;
        note(QStringLiteral("F12 (return %1)").arg(m_window.grandTotal));
        const RegisterEffects e = m_flow->openReturn(windowSale());
        // The return counts as sent only if the flow now holds it.
        if (m_flow->holdsSale()) {
            m_sent = Sent{windowSale(), true};
            m_fate[caption()] = Fate::Sent;
        }
        // m_sending is set only around apply, so the SatisGonder this key caused passes the check.
        m_sending = true;
        apply(e);
        m_sending = false;
    }

    void pressPanelKey() { pressKey(0); }
    // A forced key of 0 means a random one; F3 and F4 appear twice in the table, so they are drawn
    // twice as often.
    void pressKey(int forced)
    {
        if (!m_flow->view().open)
            return;
        static const int keys[] = {Qt::Key_Escape, Qt::Key_F2, Qt::Key_F3, Qt::Key_F3, Qt::Key_F4, Qt::Key_F4,
                                   Qt::Key_F5,     Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_X};
        const int key = forced ? forced : keys[m_random.bounded(int(std::size(keys)))];
        KeyContext context;
        m_flow->describeKeys(context);
        // Ctrl+X is the only key sent with a modifier; every other key is routed without one.
        const auto command = routeKey(key, key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier, context);
        note(QStringLiteral("panel key %1").arg(keyName(key)));
        // A key that routes to nothing in this context is still traced but does nothing.
        if (!command)
            return;
        switch (*command) {
        case SalesCommand::CancelRegisterReceipt: apply(m_flow->pressEscape()); break;
        case SalesCommand::PayCash: apply(m_flow->payWithoutRegister()); break;
        case SalesCommand::PosSale: {
            // m_sent is set only when this press moved the sale onto the register; pressing again
            // on a held sale keeps the first send.
            const bool wasHeld = m_flow->holdsSale();
            const RegisterEffects e = m_flow->sendSale();
            if (!wasHeld && m_flow->holdsSale()) {
                m_sent = Sent{m_flow->heldSale(), m_flow->returnMode()};
                m_fate[m_sent->sale.caption] = Fate::Sent;
            }
            m_sending = true;
            apply(e);
            m_sending = false;
            break;
        }
        case SalesCommand::PosCash: m_flow->choosePayment(RegisterPayment::Cash); break;
        case SalesCommand::Bank1: m_flow->choosePayment(RegisterPayment::Card1); break;
        case SalesCommand::Bank2: m_flow->choosePayment(RegisterPayment::Card2); break;
        case SalesCommand::Bank3: m_flow->choosePayment(RegisterPayment::Card3); break;
        case SalesCommand::PayReturn: apply(m_flow->payReturn()); break;
        case SalesCommand::ConnectRegister: reconnect(); break;
        // Any command outside the panel's own set means a key slipped through to the sale window
        // behind it.
        default: breaks(QStringLiteral("a panel key reached a command of the sale window")); break;
        }
    }

    void clickCancelButton()
    {
        // The button can only be clicked when enabled, unlike its Esc key, which checkKeys tests
        // separately.
        if (!m_flow->view().open || !m_flow->view().cancelButtonEnabled)
            return;
        note(QStringLiteral("button İptal (Esc)"));
        apply(m_flow->pressEscape());
    }

    void clickCancelPayment()
    {
        if (!m_flow->view().open)
            return;
        note(QStringLiteral("button Ödeme İptal"));
        // Always asks to cancel the first payment row.
        apply(m_flow->cancelPayment(0));
    }

    void editCash()
    {
        if (!m_flow->view().open)
            return;
        // One time in three the cashier types 10,00 more than is due, which tests how overpayment
        // is handled.
        const qint64 due = kurusOf(m_flow->view().amounts[0]);
        const qint64 typed = m_random.bounded(3) == 0 ? due + 1000 : due;
        note(QStringLiteral("cash field %1").arg(amountText(typed)));
        m_flow->setAmount(0, amountText(typed));
    }

    void tick()
    {
        // The timer fires only while the flow says it is polling.
        if (m_flow->paymentPolling()) {
            note(QStringLiteral("payment timer"));
            apply(m_flow->pollPayment());
        }
    }

    // The register answers the next few messages the till sent it.
    void registerWorks()
    {
        // Between one and nine messages are taken; bounded's upper bound is exclusive.
        for (int n = m_random.bounded(1, 10); n > 0 && !m_registerInbox.isEmpty(); --n)
            registerTakes(m_registerInbox.takeFirst());
    }

    void registerTakes(const QString& text)
    {
        note(QStringLiteral("  register takes %1").arg(text));
        const QStringList f = text.split(u'|');
        RegisterModel& r = m_register;
        // Books at most what is still due: with a total of 50,00 and 30,00 paid, "30,00" books
        // 20,00, reaches the total, closes the receipt and reports PaymentOk.
        auto pay = [&](const QString& amount, const QString& bank) {
            const qint64 due = r.total - r.paid();
            const qint64 taken = qMin(kurusOf(amount), due);
            // Nothing is booked on a closed receipt or once it is fully paid.
            if (!r.open || taken <= 0)
                return;
            r.payments.append({r.nextPayment++, taken, bank});
            m_tillInbox += r.state();
            if (r.paid() >= r.total) {
                r.open = false;
                m_paidOnRegister.insert(r.caption);
                m_tillInbox.append(QStringLiteral("FisBilgileri|PaymentOk|1|"));
            }
        };
        if (f.value(0) == QLatin1String("esleme")) {
            m_tillInbox.append(QStringLiteral("EslemeOk|"));
            // After pairing, an open receipt is announced with its full state so that the till can
            // take it up.
            if (r.pending()) {
                m_tillInbox.append(QStringLiteral("Message|BekleyenFis|"));
                m_tillInbox += r.state();
            }
        } else if (f.value(1) == QLatin1String("SatisClear")) {
            if (r.open && !r.payments.isEmpty())
                note(QStringLiteral("  (a receipt with payments is cleared)"));
            r = RegisterModel{};
        } else if (f.value(1) == QLatin1String("Alt_Mesaj1Barkod")) {
            r.caption = f.value(2);
        } else if (f.value(1) == QLatin1String("SatisEkle")) {
            // The line total of a SatisEkle message is in field 7.
            r.total += kurusOf(f.value(7));
        } else if (f.value(1) == QLatin1String("SatisGonder")) {
            r.open = true;
            m_tillInbox += r.state();
        } else if (f.value(0) == QLatin1String("Nakit")) {
            pay(f.value(1), QString());
        } else if (f.value(0) == QLatin1String("Kredi")) {
            // The bank index in field 1 gives the bank name "Banka n+1", the same as settings().
            pay(f.value(3), QStringLiteral("Banka %1").arg(f.value(1).toInt() + 1));
        } else if (f.value(0) == QLatin1String("DigerOdeme")) {
            pay(f.value(2), QString());
        } else if (f.value(0) == QLatin1String("Odemeiptal")) {
            // Only the payment whose number matches field 1 is removed; an unknown number changes
            // nothing and reports nothing.
            for (qsizetype i = 0; i < r.payments.size(); ++i) {
                if (QString::number(r.payments.at(i).number) == f.value(1)) {
                    r.payments.removeAt(i);
                    m_tillInbox += r.state();
                    break;
                }
            }
        } else if (f.value(0) == QLatin1String("fisiptal")) {
            r = RegisterModel{};
            m_tillInbox.append(QStringLiteral("OdemeListesiClear|"));
        }
    }

    // The next messages from the register reach the till.
    void deliver()
    {
        // Hands the till between one and seven of the register's messages in the order they were
        // said.
        for (int n = m_random.bounded(1, 8); n > 0 && !m_tillInbox.isEmpty(); --n) {
            const QString text = m_tillInbox.takeFirst();
            note(QStringLiteral("  till hears %1").arg(text));
            apply(m_flow->receiveMessage(text));
        }
    }

    void loseRegister()
    {
        note(QStringLiteral("lost register [61440]"));
        // The register's loss comes as an alert through the normal message path, while the bridge
        // itself stays up.
        apply(m_flow->receiveMessage(QStringLiteral("AlertMessage|Cihaz yok [61440]|")));
    }

    void closeBridge()
    {
        note(QStringLiteral("bridge process closes"));
        // Messages in both directions vanish with the bridge process.
        m_linkUp = false;
        m_registerInbox.clear();
        m_tillInbox.clear();
        apply(m_flow->bridgeClosed());
    }

    // The same sequence as at start, but with the flow and its held sale kept.
    void reconnect()
    {
        note(QStringLiteral("Ctrl+X: connect again"));
        m_linkUp = true;
        apply(m_flow->connectRegister(settings()));
        apply(m_flow->bridgeOpened());
        m_flow->unlockWindow();
    }

    void strayMessage()
    {
        // Messages that may come at any time, outside any receipt, and must not move the flow off
        // its phase table.
        static const char* const stray[] = {"FisBilgileri|PaymentOk|1|", "Message|BekleyenFis|",
                                            "FisBilgileri|TotalReceiptPayment|0,00|", "FisBilgileri|PaymentWait|1|"};
        const QString text = QString::fromLatin1(stray[m_random.bounded(int(std::size(stray)))]);
        note(QStringLiteral("stray %1").arg(text));
        apply(m_flow->receiveMessage(text));
    }

    void resend()
    {
        note(QStringLiteral("button Yazarkasa Son Fişi Yazdır"));
        // Taken before the call, so the question can be checked against the file the flow offers
        // to resend.
        const QString fileCaption = m_flow->lastReceipt().caption();
        const RegisterEffects asked = m_flow->resendLastReceipt();
        apply(asked);
        // An empty question means the flow refused, or answered without asking.
        if (asked.question.isEmpty())
            return;
        if (!asked.question.contains(fileCaption) || !asked.question.contains(m_flow->lastReceipt().total()))
            breaks(QStringLiteral("the resend question does not name the receipt and its total"));
        // A caption with no fate counts as Sent, so offering a receipt the till never recorded
        // also breaks the rule.
        if (m_fate.value(fileCaption, Fate::Sent) != Fate::RecordedWithoutRegister)
            breaks(QStringLiteral("a resend is offered for a receipt sent, paid or cancelled on the register"));
        if (m_random.bounded(2) == 0) {
            note(QStringLiteral("  answered no"));
            return;
        }
        note(QStringLiteral("  answered yes"));
        const RegisterEffects e = m_flow->confirmResend();
        if (!e.send.isEmpty()) {
            const Fate fate = m_fate.value(fileCaption, Fate::Sent);
            if (fate != Fate::RecordedWithoutRegister)
                breaks(QStringLiteral("a receipt sent, paid or cancelled on the register was sent again"));
            // Once resent, the receipt is on the register and must not be offered again until it
            // is recorded without it again.
            m_fate[fileCaption] = Fate::Sent; // on the register again
        }
        apply(e, true);
    }

    // One step on a disk that is full from its first write on.
    void diskFullStep()
    {
        note(QStringLiteral("the disk is full for the next step"));
        // The fault stays active until this function returns, so only this step's writes hit a
        // full disk.
        InjectedFaults full(1, ENOSPC, InjectedFaults::Mode::FullDisk);
        // The earlier failing-save setting is restored afterwards, so a toggle in force before the
        // step survives it.
        const bool failing = m_failingSave;
        m_failingSave = true;
        pressKey(0);
        tick();
        deliver();
        m_failingSave = failing;
    }

    void toggleFailingSave()
    {
        m_failingSave = !m_failingSave;
        note(m_failingSave ? QStringLiteral("saves fail from now (disk full)") : QStringLiteral("saves work again"));
    }

    void restart()
    {
        // Only one call in three crashes the till.
        if (m_random.bounded(3) != 0)
            return; // rarer than the rest
        note(QStringLiteral("till crashes and starts again"));
        m_window = RegisterSale{};
        m_flow.reset();
        startTill();
    }

    // Every payment key the view offers belongs to a shown, enabled button.
    void checkKeys()
    {
        const RegisterPanelView& v = m_flow->view();
        if (!v.open)
            return;
        KeyContext context;
        m_flow->describeKeys(context);
        // Pairs each payment key with the button state that must allow it; Ctrl+X has no button
        // and is left out.
        const struct {
            int key;
            bool button;
        } keys[] = {{Qt::Key_Escape, v.cancelButtonEnabled},   {Qt::Key_F2, v.recordButtonVisible},
                    {Qt::Key_F3, v.sendButtonEnabled},         {Qt::Key_F4, v.posCashButtonVisible},
                    {Qt::Key_F5, v.bankButtonVisible[0]},      {Qt::Key_F6, v.bankButtonVisible[1]},
                    {Qt::Key_F7, v.bankButtonVisible[2]},      {Qt::Key_F8, v.returnButtonVisible}};
        for (const auto& k : keys) {
            // A key that routes to nothing is fine whatever its button shows.
            if (routeKey(k.key, Qt::NoModifier, context) && !k.button)
                breaks(QStringLiteral("key %1 acts while its button is hidden or disabled")
                           .arg(keyName(k.key)));
        }
    }

    QRandomGenerator m_random;
    QString m_dir;
    std::unique_ptr<RegisterSaleFlow> m_flow;
    RegisterModel m_register;
    // Emptied when the link goes down; settle drains it together with m_tillInbox.
    QStringList m_registerInbox; // sent by the till, not yet taken by the register
    QStringList m_tillInbox;     // said by the register, not yet heard by the till
    bool m_linkUp = true;
    // True only while the effects of F3 or F12 are applied.
    bool m_sending = false;
    // The sales window: cleared when a sale is recorded or the till restarts, and restored from
    // the journal at start.
    RegisterSale m_window;
    // Goes up by one for each sale booked, with or without the register.
    int m_receipt = 1;
    // Empty when nothing is on the register; a recording without it breaks a rule.
    std::optional<Sent> m_sent;
    // Every caption booked so far, used to catch double recordings and, in settle, unbooked
    // payments.
    QSet<QString> m_recorded;
    QHash<QString, Fate> m_fate;
    QSet<QString> m_paidOnRegister; // receipts the register reported paid
    int m_toldUnbooked = 0;         // payments the cashier was told belong to no sale
    bool m_failingSave = false;
    QStringList m_trace;
    // Empty while the current step holds; filled with the first rule broken.
    QString m_broken;
};

} // namespace

// Runs many seeded sequences of 60 random steps followed by settle, failing on the first broken
// rule with the seed and the full trace.
class TestRegisterFlowModel : public QObject {
    Q_OBJECT
private slots:
    void randomSequencesKeepTheRules()
    {
        bool ok = false;
        // A missing, unreadable, zero or negative value falls back to 300 runs.
        int runs = qEnvironmentVariableIntValue("KASAPRO_MODEL_RUNS", &ok);
        if (!ok || runs <= 0)
            runs = 300;
        // Seeds follow from a fixed base and the run's index, so a reported seed replays the same
        // sequence.
        const quint32 firstSeed = 20261212;
        for (int i = 0; i < runs; ++i) {
            // The flow syncs every file it writes; a memory folder keeps the many runs quick.
            const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
            // An empty template lets QTemporaryDir use the system temporary folder.
            QTemporaryDir dir(shm ? QStringLiteral("/dev/shm/kasapro-model-XXXXXX") : QString());
            const quint32 seed = firstSeed + quint32(i);
            Run run(seed, dir.path());
            for (int n = 0; n <= 60; ++n) {
                // Steps 0 to 59 are random; step 60 settles the run.
                const QString broken = n < 60 ? run.step() : run.settle();
                if (!broken.isEmpty()) {
                    const QString report = QStringLiteral("seed %1: %2 after\n  ").arg(seed).arg(broken)
                        + run.trace().join(QStringLiteral("\n  "));
                    QFAIL(qPrintable(report));
                }
            }
        }
    }
};

// Runs the test without a GUI application.
QTEST_GUILESS_MAIN(TestRegisterFlowModel)
#include "test_register_flow_model.moc"
