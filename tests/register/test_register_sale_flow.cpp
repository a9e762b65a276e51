// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_sale_flow.h"
#include "register/sent_receipt_journal.h"
#include "shell/inifile.h"
#include "support/sale_lines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds the settings every test connects with; only the aktif value varies, and "0" stops
// connectRegister from asking for the bridge (see switchedOffLinkDoesNotConnect). The three bank
// slots all have names and captions, so a test that clears one caption shows how the view hides
// that bank.
RegisterSettings settings(const QString& aktif = QStringLiteral("1"))
{
    RegisterSettings s;
    s.aktif = aktif;
    s.baryaz = QStringLiteral("1");
    // The pairing request is built from the part of this value before the dash: the pairing test
    // expects "esleme|1001|" after bridgeOpened().
    s.cihaz = QStringLiteral("1001-Yazarkasa A");
    s.giderp = QStringLiteral("1");
    // The positions are not in slot order, so each slot's position is a separate value from its
    // array index.
    s.bankIndex[0] = QStringLiteral("0");
    s.bankIndex[1] = QStringLiteral("2");
    s.bankIndex[2] = QStringLiteral("1");
    s.bankName[0] = QStringLiteral("Ziraat");
    s.bankName[1] = QStringLiteral("Garanti");
    s.bankName[2] = QStringLiteral("Akbank");
    // Captions decide the bank buttons: a slot whose caption is cleared loses its button and its
    // amount field, and its card label falls back to a numbered one ("Kredi 2:" for slot 1).
    s.bankCaption[0] = QStringLiteral("Ziraat");
    s.bankCaption[1] = QStringLiteral("Garanti");
    s.bankCaption[2] = QStringLiteral("Akbank");
    return s;
}

// Two lines, 25,00 + 30,00.
RegisterSale sale()
{
    RegisterSale s;
    // Each line's total is quantity times unit price: 2 × 12,50 = 25,00 and 1 × 30,00 = 30,00. The
    // sent line text joins name, quantity and price as "ELMA 2X12,50".
    s.lines = {lineWith({{ColBarcode, QStringLiteral("1")}, {ColName, QStringLiteral("ELMA")},
                         {ColQuantity, QStringLiteral("2")}, {ColUnitPrice, QStringLiteral("12,50")},
                         {ColVat, QStringLiteral("1")}, {ColLineTotal, QStringLiteral("25,00")}}),
               lineWith({{ColBarcode, QStringLiteral("2")}, {ColName, QStringLiteral("SÜT")},
                         {ColQuantity, QStringLiteral("1")}, {ColUnitPrice, QStringLiteral("30,00")},
                         {ColVat, QStringLiteral("10")}, {ColLineTotal, QStringLiteral("30,00")}})};
    // 25,00 + 30,00. The register reports in kConfirmed and the expected payment messages
    // ("Nakit|55,00|") must carry the same figure.
    s.grandTotal = QStringLiteral("55,00");
    // The caption goes out in the Alt_Mesaj1Barkod message and is what the resend question, the
    // held-sale text and the unpaid-restore alert name.
    s.caption = QStringLiteral("KASA:0010007");
    s.receiptNumber = QStringLiteral("0007");
    // The window's cash and card fields; a record copies these as they are, apart from the
    // register's own split (see splitPaymentRecordsBothShares).
    s.cash = QStringLiteral("0,00");
    s.card = QStringLiteral("0,00");
    return s;
}

// What the register says after it took the whole sale.
const QStringList kConfirmed{QStringLiteral("FisBilgileri|TotalReceiptAmount|55,00|"),
                             QStringLiteral("FisBilgileri|TotalReceiptPayment|0,00|"),
                             QStringLiteral("FisBilgileri|Bakiye|55,00|")};

} // namespace

// Drives RegisterSaleFlow as the till would: it calls its methods, feeds it the register's text
// messages and checks the effects it returns and the panel view it keeps.
class TestRegisterSaleFlow : public QObject {
    Q_OBJECT
private:
    // One temporary directory per test object. The last-receipt file and the journals live here
    // and are deleted with it.
    QTemporaryDir m_dir;
    // Path of the last-receipt file the flow is built with. Tests check whether it exists to know
    // whether a receipt could still be offered for a resend.
    QString okc() const { return m_dir.filePath(QStringLiteral("okcsonfis.tkm")); }

    // Passes each text to receiveMessage in order and merges the effects. The sends are appended
    // in order. For the record, error and alert only the last non-empty one is kept, so an earlier
    // alert in the same batch is lost.
    RegisterEffects feed(RegisterSaleFlow& flow, const QStringList& texts)
    {
        RegisterEffects all;
        for (const QString& t : texts) {
            const RegisterEffects e = flow.receiveMessage(t);
            all.send += e.send;
            if (e.record)
                all.record = e.record;
            if (!e.errorText.isEmpty())
                all.errorText = e.errorText;
            if (!e.alertText.isEmpty())
                all.alertText = e.alertText;
        }
        return all;
    }

    // Connected, paired, with the sale's panel open and the sale sent.
    void sendSale(RegisterSaleFlow& flow)
    {
        // Connect, then pair with "EslemeOk|". Without pairing, a later F3 would not reach the
        // register.
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        // The last-receipt file is written before the panel opens, in the same order as a real
        // sale, so that choosePayment has a file to store the payment kind in.
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        flow.openSale(sale());
        // The two-line sale goes out as ten messages. The order is fixed: the barcode-print flag
        // comes first, the caption at index 2, the first SatisEkle line at index 7 and SatisGonder
        // last.
        QCOMPARE(flow.sendSale().send.size(), 10);
    }

private slots:
    // QtTest runs this before every test function. A file left by the previous test would
    // otherwise make its receipt look resendable or held.
    void init()
    {
        QFile::remove(okc());
    }

    // Connecting asks for the bridge and locks the window. The window stays locked until pairing
    // answers or unlockWindow is called by the unlock timer.
    void connectingLocksTheWindowUntilPairedOrUnlocked()
    {
        RegisterSaleFlow flow(okc());
        RegisterSettings s = settings();
        // Hides bank slot 1. Amount field k+1 belongs to bank k, since field 0 is cash, so
        // amountVisible[2] goes while amountVisible[1] stays.
        s.bankCaption[1].clear();
        const RegisterEffects e = flow.connectRegister(s);
        // openBridge tells the caller to open the link. The flow itself does no networking here.
        QVERIFY(e.openBridge);
        QVERIFY(!flow.view().windowEnabled);
        QVERIFY(flow.unlockPending());
        QCOMPARE(flow.view().bankButtonCaption[0], QStringLiteral("Ziraat [F5]"));
        QCOMPARE(flow.view().bankButtonCaption[2], QStringLiteral("Akbank [F7]"));
        QCOMPARE(flow.view().cardCaption[0], QStringLiteral("Ziraat:"));
        // With no caption, the card label falls back to "Kredi " plus the slot number counted from
        // one.
        QCOMPARE(flow.view().cardCaption[1], QStringLiteral("Kredi 2:"));
        QCOMPARE(flow.view().cardCaption[2], QStringLiteral("Akbank:"));
        QVERIFY(!flow.view().bankButtonVisible[1]);
        QVERIFY(!flow.view().amountVisible[2]);
        QVERIFY(flow.view().amountVisible[1]);
        // No opened(): the unlock time enables the window again.
        flow.unlockWindow();
        QVERIFY(flow.view().windowEnabled);
        QVERIFY(!flow.unlockPending());
        QVERIFY(!flow.paired());
        // Said before F2 falls back to recording without the register.
        QCOMPARE(flow.view().pairingText, QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
    }

    void switchedOffLinkDoesNotConnect()
    {
        RegisterSaleFlow flow(okc());
        // aktif "0" means no bridge, no lock and no unlock pending.
        const RegisterEffects e = flow.connectRegister(settings(QStringLiteral("0")));
        QVERIFY(!e.openBridge);
        QVERIFY(flow.view().windowEnabled);
        QVERIFY(!flow.unlockPending());
    }

    // The colour column is an int so that RegisterColour values can be compared after QFETCH.
    void pairing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("paired");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("colour");
        QTest::newRow("ok") << QStringLiteral("EslemeOk|") << true << QStringLiteral("Pos Eşleme Yapıldı")
                            << RegisterColour::PairedGreen;
        // The trailing separator is optional: "EslemeOk" without it still pairs.
        QTest::newRow("ok without |") << QStringLiteral("EslemeOk") << true << QStringLiteral("Pos Eşleme Yapıldı")
                                      << RegisterColour::PairedGreen;
        QTest::newRow("refused") << QStringLiteral("EslemeError|") << false << QStringLiteral("Pos Eşleme Yok")
                                 << RegisterColour::Red;
    }
    void pairing()
    {
        QFETCH(QString, answer);
        QFETCH(bool, paired);
        QFETCH(QString, label);
        QFETCH(int, colour);
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        // bridgeOpened is the step that produces the pairing request. connectRegister alone sent
        // nothing to the register.
        QCOMPARE(flow.bridgeOpened().send, QStringList{QStringLiteral("esleme|1001|")});
        feed(flow, {answer});
        QCOMPARE(flow.paired(), paired);
        QCOMPARE(flow.view().pairingText, label);
        QCOMPARE(flow.view().pairingColour, colour);
        // Any answer, refusal included, ends the lock on the window.
        QVERIFY(flow.view().windowEnabled);
        // The log keeps each received text verbatim, one entry per message.
        QCOMPARE(flow.view().log, QStringList{answer});
        // Losing the bridge drops pairing whatever the answer was.
        flow.bridgeClosed();
        QVERIFY(!flow.paired());
    }

    // F3 sends the sale once per open panel. A second sendSale returns no messages.
    void saleIsSentOncePerPanel()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        // The panel opens before any register traffic. Nothing is sent yet, and the cash field
        // takes focus.
        flow.openSale(sale());
        QVERIFY(flow.view().open);
        QVERIFY(flow.view().sendButtonEnabled);
        // What is expected next, and the sale's total, from the moment it opens.
        QCOMPARE(flow.view().banner, RegisterBanner::send());
        QCOMPARE(flow.view().receiptTotal, QStringLiteral("55,00"));
        QCOMPARE(flow.view().focus, RegisterPanelView::Focus::CashField);
        const QStringList sent = flow.sendSale().send;
        // The ten messages start with the barcode-print setting, carry the caption at index 2 and
        // one SatisEkle per line, and end with SatisGonder.
        QCOMPARE(sent.first(), QStringLiteral("satis|urunbarkoduyazdir|1|"));
        QCOMPARE(sent.at(2), QStringLiteral("satis|Alt_Mesaj1Barkod|KASA:0010007|"));
        QCOMPARE(sent.at(7), QStringLiteral("satis|SatisEkle|1|ELMA 2X12,50|1|1|0|25,00|0||"));
        QCOMPARE(sent.last(), QStringLiteral("satis|SatisGonder|"));
        // After sending, the send button stays disabled and recording without the register shows
        // instead of the return button.
        QVERIFY(!flow.view().sendButtonEnabled);
        QVERIFY(flow.view().recordButtonVisible);
        QVERIFY(!flow.view().returnButtonVisible);
        // Nothing is sent a second time for the same panel.
        QVERIFY(flow.sendSale().send.isEmpty());
    }

    // Each row: the payment button pressed, the one message it should release, and the payment
    // kind, cash and card the record should carry.
    void paymentChosenEarlyIsHeldUntilTheBalanceEqualsTheTotal_data()
    {
        QTest::addColumn<RegisterPayment>("payment");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        // The block carries the sale's own cash and card fields, as a dialog save does.
        QTest::newRow("cash") << RegisterPayment::Cash << QStringLiteral("Nakit|55,00|") << QStringLiteral("nakit")
                              << QStringLiteral("0,00") << QStringLiteral("0,00");
        // A bank payment sends a Kredi message for the whole 55,00 rather than a Nakit one.
        QTest::newRow("bank 2") << RegisterPayment::Card2 << QStringLiteral("Kredi|2|1|55,00|1|")
                                << QStringLiteral("kredi") << QStringLiteral("0,00") << QStringLiteral("0,00");
    }
    void paymentChosenEarlyIsHeldUntilTheBalanceEqualsTheTotal()
    {
        QFETCH(RegisterPayment, payment);
        QFETCH(QString, expected);
        QFETCH(QString, kind);
        QFETCH(QString, cash);
        QFETCH(QString, card);
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        // Chosen before the register has confirmed the sale, the payment is held and polled
        // instead of being sent at once.
        flow.choosePayment(payment);
        QVERIFY(flow.paymentPolling());
        QCOMPARE(flow.view().bannerColour, RegisterColour::Green);
        // The highlighted amount field is the payment's enum value minus one.
        QCOMPARE(flow.view().highlightedAmount, static_cast<int>(payment) - 1);
        // The kind just chosen is kept in the last-receipt file.
        QCOMPARE(flow.lastReceipt().paymentKind(), RegisterSaleFlow::paymentText(payment));
        // With no balance reported yet, polling sends nothing.
        QVERIFY(flow.pollPayment().send.isEmpty());
        // A balance of 25,00 is not the 55,00 total, so the payment stays held and polling goes
        // on.
        feed(flow, {QStringLiteral("FisBilgileri|Bakiye|25,00|")}); // only the first line so far
        QVERIFY(flow.pollPayment().send.isEmpty());
        QVERIFY(flow.paymentPolling());
        // Total 55,00, paid 0,00, balance 55,00. The balance now equals the total, so the next
        // poll can release the payment.
        feed(flow, kConfirmed);
        // The register's total is copied into the cash field, so the held payment pays exactly
        // what the register expects.
        QCOMPARE(flow.view().amounts[0], QStringLiteral("55,00"));
        QCOMPARE(flow.view().receiptTotal, QStringLiteral("55,00"));
        // The poll releases the message once and stops polling, so later polls send nothing.
        QCOMPARE(flow.pollPayment().send, QStringList{expected});
        QVERIFY(!flow.paymentPolling());
        QVERIFY(flow.pollPayment().send.isEmpty());

        const bool byCard = payment != RegisterPayment::Cash;
        // A paid sale as the register reports it: the payment list is cleared, one row is added
        // (the bank row names a bank, the cash row does not), the balance drops to 0,00 and
        // PaymentOk follows.
        const RegisterEffects paid = feed(flow, {
            QStringLiteral("OdemeListesiClear|"),
            byCard ? QStringLiteral("OdemeListesi|1|Kredi|0|0|0|55,00|0|0|Garanti|")
                   : QStringLiteral("OdemeListesi|1|Nakit|0|0|0|55,00|0|0||"),
            QStringLiteral("FisBilgileri|Bakiye|0,00|"),
            QStringLiteral("FisBilgileri|PaymentOk|1|"),
        });
        // The record comes with PaymentOk. It is a sale, not a return, and its cash and card
        // fields are the sale's own 0,00 values, not the register's list.
        QVERIFY(paid.record);
        QVERIFY(!paid.record->asReturn);
        QCOMPARE(paid.record->paymentKind, kind);
        QCOMPARE(paid.record->cash, cash);
        QCOMPARE(paid.record->card, card);
        // Once recorded, the panel closes and everything about this receipt is reset: the
        // payments, the log and the amount fields (back to "0"), the highlight (-1) and the chosen
        // payment.
        QVERIFY(!flow.view().open);
        QVERIFY(flow.view().payments.isEmpty());
        QVERIFY(flow.view().log.isEmpty());
        QCOMPARE(flow.view().amounts[0], QStringLiteral("0"));
        QCOMPARE(flow.view().highlightedAmount, -1);
        QCOMPARE(flow.payment(), RegisterPayment::None);
        // A second report of the same receipt records nothing more.
        QVERIFY(!feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    // The window's own split and the register's payment rows are kept separately in the record.
    void splitPaymentRecordsBothShares()
    {
        RegisterSaleFlow flow(okc());
        RegisterSale s = sale();
        // The window says 20,00 cash and 35,00 card. The register below reports 12,00 and 43,00,
        // and both pairs must survive.
        s.cash = QStringLiteral("20,00");
        s.card = QStringLiteral("35,00");
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        flow.openSale(s);
        flow.sendSale();
        // No payment button is pressed here; the sale is confirmed and paid on the register
        // itself.
        feed(flow, kConfirmed);
        const RegisterEffects paid = feed(flow, {
            QStringLiteral("OdemeListesiClear|"),
            QStringLiteral("OdemeListesi|1|Kart|0|0|0|12,00|0|0||"),
            QStringLiteral("OdemeListesi|2|Kredi|0|0|0|43,00|0|0|Akbank|"),
            QStringLiteral("FisBilgileri|PaymentOk|1|"),
        });
        QVERIFY(paid.record);
        // The block: the window's fields; the register's own split (a row
        // without a bank is cash, whatever its type says) is kept apart.
        QCOMPARE(paid.record->cash, QStringLiteral("20,00"));
        QCOMPARE(paid.record->card, QStringLiteral("35,00"));
        // Only the row that names a bank lands in a bank slot. The bank named in slot 2 of the
        // settings gets 4300 kuruş, and bank 0 stays empty.
        QCOMPARE(paid.record->registerCash, Money::fromKurus(1200));
        QCOMPARE(paid.record->registerBanks[0], Money());
        QCOMPARE(paid.record->registerBanks[2], Money::fromKurus(4300));
        // With no payment button pressed, the recorded kind is "nakit".
        QCOMPARE(paid.record->paymentKind, QStringLiteral("nakit"));

        // The next sale's panel shows its own total, nothing the register said of this receipt.
        flow.recorded();
        RegisterSale next = sale();
        // The next sale has one line totalling 25,00. Its panel must show that total and an empty
        // paid figure, not the 55,00 reported for the last receipt.
        next.lines.removeLast();
        next.grandTotal = QStringLiteral("25,00");
        flow.openSale(next);
        QCOMPARE(flow.view().receiptTotal, QStringLiteral("25,00"));
        QCOMPARE(flow.view().paid, QString());
    }

    // A zero cash amount with cash chosen sends nothing to the register and leaves the panel open.
    void zeroAmountSendsNothing()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        // "0" is valid input, so it replaces the 55,00 copied in from the register total.
        flow.setAmount(0, QStringLiteral("0"));
        flow.choosePayment(RegisterPayment::Cash);
        QVERIFY(flow.pollPayment().send.isEmpty());
        QVERIFY(flow.view().open);
    }

    // A second payment button is ignored while the first payment is held. The kind already in the
    // file stays the first one.
    void paymentButtonsWaitForTheHeldPayment()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Card1);
        flow.choosePayment(RegisterPayment::Cash); // ignored while one is held
        QCOMPARE(flow.payment(), RegisterPayment::Card1);
        // The first bank's payment is stored as "kredi1".
        QCOMPARE(flow.lastReceipt().paymentKind(), QStringLiteral("kredi1"));
    }

    // Accepted input is only ASCII digits with at most one comma as decimal mark, or empty. A
    // point, a letter, a minus sign or digits from another script are rejected.
    void amountInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digits") << QStringLiteral("125") << true;
        QTest::newRow("one comma") << QStringLiteral("125,5") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << false;
        QTest::newRow("point") << QStringLiteral("1.250") << false;
        QTest::newRow("letter") << QStringLiteral("12a") << false;
        QTest::newRow("minus") << QStringLiteral("-5") << false;
        // These characters are digits in Unicode, yet only 0–9 count.
        QTest::newRow("arabic digit") << QStringLiteral("١٢") << false;
    }
    void amountInput()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // The static check and setAmount agree. Rejected text leaves amounts[0] at its previous
        // value, so the equality with the text fails.
        QCOMPARE(RegisterSaleFlow::isAmountInput(text), accepted);
        RegisterSaleFlow flow(okc());
        flow.setAmount(0, text);
        QCOMPARE(flow.view().amounts[0] == text, accepted);
    }

    // Escape on a sent sale cancels it on the register and forgets the receipt entirely.
    void cancelling()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Cash);
        // With the sale on the register, Escape sends "fisiptal|" and closes the panel.
        const RegisterEffects e = flow.pressEscape();
        QCOMPARE(e.send, QStringList{QStringLiteral("fisiptal|")});
        QVERIFY(!flow.view().open);
        // A cancelled receipt is never sent again: the key forgets it as the button does.
        QVERIFY(!QFile::exists(okc()));
        // Nothing stays held for the next receipt, and a late report records nothing.
        QVERIFY(!flow.paymentPolling());
        // A balance equal to the total and a PaymentOk arriving after the cancel produce no
        // record.
        QVERIFY(!feed(flow, kConfirmed + QStringList{QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    // Cancelling one payment uses the register's own row number, not the row's position in the
    // list.
    void cancellingOnePayment()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        QVERIFY(flow.cancelPayment(0).send.isEmpty()); // an empty list sends nothing
        // Rows numbered 4 and 7 by the register; the flow keeps them in arrival order.
        feed(flow, {QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|4|Nakit|0|0|0|5,00|0|0||"),
                    QStringLiteral("OdemeListesi|7|Kredi|0|0|0|5,00|0|0|Ziraat|")});
        QCOMPARE(flow.view().payments.size(), 2);
        // Row index 1 is the register's payment 7, so the message is "Odemeiptal|7|".
        QCOMPARE(flow.cancelPayment(1).send, QStringList{QStringLiteral("Odemeiptal|7|")});
        // A negative index sends nothing.
        QVERIFY(flow.cancelPayment(-1).send.isEmpty());
        // The register clears its list before resending it, so a lone clear leaves the view empty.
        feed(flow, {QStringLiteral("OdemeListesiClear|")});
        QVERIFY(flow.view().payments.isEmpty());
    }

    // After pairing, the register may report a receipt left open from before. The flow shows only
    // its payments, and once they are all cancelled it cancels the receipt.
    void unfinishedReceiptIsCancelledOnceItsPaymentsAre()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        // BekleyenFis marks a receipt left open on the register. Its list holds one 10,00 cash
        // payment, and the paid total matches.
        feed(flow, {QStringLiteral("EslemeOk|"), QStringLiteral("Message|BekleyenFis|"),
                    QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|1|Nakit|0|0|0|10,00|0|0||"),
                    QStringLiteral("FisBilgileri|TotalReceiptPayment|10,00|")});
        const RegisterPanelView& v = flow.view();
        QVERIFY(v.open);
        QCOMPARE(v.banner, QStringLiteral("Ödemelerin İptal Edilmesi Bekleniyor..."));
        QCOMPARE(v.focus, RegisterPanelView::Focus::PaymentList);
        // Every record, return, log, bank and amount control is hidden, so the only thing the
        // cashier can do is cancel the listed payments.
        QVERIFY(!v.recordButtonVisible && !v.returnButtonVisible && !v.logVisible);
        for (int k = 0; k < 3; ++k)
            QVERIFY(!v.bankButtonVisible[k]);
        for (int k = 0; k < 4; ++k)
            QVERIFY(!v.amountVisible[k]);
        // Row 0 is register payment 1.
        QCOMPARE(flow.cancelPayment(0).send, QStringList{QStringLiteral("Odemeiptal|1|")});
        // The list is now empty and the paid total is 0,00, so the flow sends "fisiptal|" itself
        // and closes the panel.
        const RegisterEffects e = feed(flow, {QStringLiteral("OdemeListesiClear|"),
                                              QStringLiteral("FisBilgileri|TotalReceiptPayment|0,00|")});
        QCOMPARE(e.send, QStringList{QStringLiteral("fisiptal|")});
        QVERIFY(!flow.view().open);
        // Once cancelled, a later sale's paid total of 0 cancels nothing.
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        flow.openSale(sale());
        flow.sendSale();
        QVERIFY(feed(flow, kConfirmed).send.isEmpty());
        QVERIFY(flow.view().open);
    }

    // A receipt can be sent again only if it was paid in cash, and only after a confirmation. It
    // is then paid in cash without another button press, and no record is made.
    void resendIsPaidInCashAndRecordsNothing()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        // A second object on the same file. Its writes are what the flow reads when asked to
        // resend.
        LastRegisterReceipt last(okc());
        QVERIFY(last.write(sale().lines, sale().caption, sale().grandTotal));
        // Only a receipt paid in cash is sent again, and only after a question
        // that names it and its total.
        QVERIFY(last.writePaymentKind(QStringLiteral("kredi1")));
        QVERIFY(flow.resendLastReceipt().send.isEmpty());
        QVERIFY(flow.confirmResend().send.isEmpty());
        QVERIFY(last.writePaymentKind(QStringLiteral("nakit")));
        // With "nakit", the first call only asks. The question names the caption and the 55,00
        // total.
        const RegisterEffects asked = flow.resendLastReceipt();
        QVERIFY(asked.send.isEmpty());
        QVERIFY(asked.question.contains(QStringLiteral("KASA:0010007")));
        QVERIFY(asked.question.contains(QStringLiteral("55,00")));
        const QStringList sent = flow.confirmResend().send;
        // The confirmed resend sends exactly the bridge protocol's sale messages for the stored
        // lines and caption, with "1" as the first argument.
        QCOMPARE(sent, BridgeProtocol::saleMessages(QStringLiteral("1"), sale().caption, sale().lines));

        feed(flow, kConfirmed);
        // A resent receipt starts polling by itself once the register confirms it, without any
        // payment button.
        QVERIFY(flow.paymentPolling());
        QCOMPARE(flow.pollPayment().send, QStringList{QStringLiteral("Nakit|55,00|")});
        const RegisterEffects paid = feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")});
        // The register's PaymentOk for a resend makes no record. The last-receipt file is removed
        // so the same receipt cannot be offered a third time.
        QVERIFY(!paid.record);
        QVERIFY(!QFile::exists(okc()));

        // The resend is over: the next register sale is recorded when paid.
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        flow.openSale(sale());
        flow.sendSale();
        feed(flow, kConfirmed);
        QVERIFY(feed(flow, {QStringLiteral("FisBilgileri|Bakiye|0,00|"), QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    // A return sends the sale straight away and is paid back with one fixed message once the
    // register confirms it.
    void returnGoesThroughTheRegister()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        const RegisterEffects sent = flow.openReturn(sale());
        // Unlike openSale, openReturn sends the ten messages itself without waiting for F3.
        QCOMPARE(sent.send.size(), 10);
        QVERIFY(flow.returnMode());
        QVERIFY(!flow.view().recordButtonVisible);
        QVERIFY(flow.view().returnButtonVisible);
        QVERIFY(flow.view().amountVisible[0]);
        // In return mode only the cash amount field stays; the bank amounts and bank buttons are
        // hidden.
        QVERIFY(!flow.view().amountVisible[1] && !flow.view().bankButtonVisible[0]);
        // Before the register confirms the receipt, payReturn sends nothing.
        QVERIFY(flow.payReturn().send.isEmpty()); // not confirmed yet
        feed(flow, kConfirmed);
        QCOMPARE(flow.view().banner, QStringLiteral("İade Bekleniyor..."));
        // Paying back sends DigerOdeme with the whole 55,00 total.
        QCOMPARE(flow.payReturn().send, QStringList{QStringLiteral("DigerOdeme|8|55,00|Ürünler İade Alındı|")});
        const RegisterEffects paid = feed(flow, {QStringLiteral("OdemeListesiClear|"),
                                                 QStringLiteral("OdemeListesi|1|Diger|0|0|0|55,00|0|0||"),
                                                 QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(paid.record);
        // The record is marked as a return with kind "iade".
        QVERIFY(paid.record->asReturn);
        QCOMPARE(paid.record->paymentKind, QStringLiteral("iade"));
    }

    // Either code, inside an AlertMessage or on its own, means the link is lost.
    void lostConnection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Said beside the sale, in the pairing status, until the link is back: no box piles up.
        QTest::newRow("61440") << QStringLiteral("AlertMessage|Cihaz yok [61440]|")
                               << QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)");
        QTest::newRow("61447") << QStringLiteral("[61447]") << QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)");
    }
    // A lost link during a held payment is shown in the pairing status only, with no error or
    // alert box.
    void lostConnection()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Cash);
        // Ctrl+X while the panel is open disables the window again, so the test can check that the
        // lost link re-enables it.
        flow.connectRegister(settings()); // Ctrl+X disables the window while it connects
        const RegisterEffects e = feed(flow, {text});
        QVERIFY(e.errorText.isEmpty());
        QCOMPARE(flow.view().pairingText, error);
        QCOMPARE(flow.view().pairingColour, RegisterColour::Red);
        QVERIFY(e.alertText.isEmpty()); // handled only as a lost connection
        // The panel closes and polling stops, so nothing waits on a register that is gone.
        QVERIFY(!flow.view().open);
        QVERIFY(flow.view().windowEnabled);
        QVERIFY(!flow.paymentPolling());
    }

    // A plain register alert is passed up as alertText without touching the window. Empty,
    // unreadable or unknown texts change nothing but the log.
    void alertAndBadInput()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        RegisterEffects e = feed(flow, {QStringLiteral("AlertMessage|Kağıt bitti|")});
        QCOMPARE(e.alertText, QStringLiteral("Kağıt bitti"));
        QVERIFY(flow.view().windowEnabled);
        // An empty text, a balance that is not a number and an unhandled message type produce no
        // send, error, alert or record.
        e = feed(flow, {QString(), QStringLiteral("FisBilgileri|Bakiye|yok|"), QStringLiteral("CihazList|1001-A|")});
        QVERIFY(e.send.isEmpty() && e.errorText.isEmpty() && e.alertText.isEmpty() && !e.record);
        QCOMPARE(flow.view().amounts[0], QStringLiteral("0"));
        // Six entries: the first alert, the three texts, and a note for each of the two that could
        // not be read.
        QCOMPARE(flow.view().log.size(), 6); // each text, and a note for the two unreadable ones
        // The unknown message is logged last, verbatim, so the notes come before it.
        QCOMPARE(flow.view().log.last(), QStringLiteral("CihazList|1001-A|"));
    }

    // Each row is the choice returned by the record-type dialog and the kind that should end up in
    // the last-receipt file. A closed dialog and a return both leave it empty.
    void recordingWithoutTheRegister_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("stored");
        QTest::newRow("card") << QStringLiteral("kredi") << QStringLiteral("kredi");
        QTest::newRow("dialog closed") << QString() << QString();
        QTest::newRow("return") << QStringLiteral("iade") << QString();
    }
    void recordingWithoutTheRegister()
    {
        QFETCH(QString, choice);
        QFETCH(QString, stored);
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        flow.openSale(sale());
        // Records outside the register and closes the panel without any register traffic.
        flow.finishWithoutRegister(choice);
        QVERIFY(!flow.view().open);
        QCOMPARE(flow.lastReceipt().paymentKind(), stored);
        // A later PaymentOk finds nothing to record, since this sale never reached the register.
        QVERIFY(!feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    // A payment key reaches its command only while its button is shown and enabled.
    void keysFollowTheButtons_data()
    {
        // pending builds the unfinished-receipt state, asReturn opens a return, and otherwise a
        // sale is sent. command is the SalesCommand that routeKey should produce, or -1.
        QTest::addColumn<bool>("asReturn");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("command");
        // -1 stands for routeKey returning no command.
        const int none = -1;
        // On a sent sale F2 still maps to PayCash.
        QTest::newRow("sale: F2 records") << false << false << int(Qt::Key_F2) << int(SalesCommand::PayCash);
        QTest::newRow("return: F2 nothing") << true << false << int(Qt::Key_F2) << none;
        QTest::newRow("return: F5 nothing") << true << false << int(Qt::Key_F5) << none;
        QTest::newRow("return: F8 pays back") << true << false << int(Qt::Key_F8) << int(SalesCommand::PayReturn);
        // While an unfinished receipt waits for its payments to be cancelled, only Ctrl+X reaches
        // a command.
        QTest::newRow("unfinished: F4 nothing") << false << true << int(Qt::Key_F4) << none;
        QTest::newRow("unfinished with a payment: Esc nothing") << false << true << int(Qt::Key_Escape) << none;
        QTest::newRow("unfinished: Ctrl+X connects") << false << true << int(Qt::Key_X)
                                                     << int(SalesCommand::ConnectRegister);
    }
    void keysFollowTheButtons()
    {
        QFETCH(bool, asReturn);
        QFETCH(bool, pending);
        QFETCH(int, key);
        QFETCH(int, command);
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        // An unfinished receipt whose list still holds a 10,00 cash payment and whose balance is
        // 15,00. The balance must not replace the banner.
        if (pending) {
            feed(flow, {QStringLiteral("Message|BekleyenFis|"), QStringLiteral("OdemeListesiClear|"),
                        QStringLiteral("OdemeListesi|1|Nakit|0|0|0|10,00|0|0||"),
                        QStringLiteral("FisBilgileri|Bakiye|15,00|")});
            // The banner stays the unfinished receipt's.
            QCOMPARE(flow.view().banner, QStringLiteral("Ödemelerin İptal Edilmesi Bekleniyor..."));
        } else if (asReturn) {
            flow.openReturn(sale());
        } else {
            flow.openSale(sale());
            flow.sendSale();
        }
        // describeKeys fills the context with which buttons are visible and enabled, and routeKey
        // reads only that.
        KeyContext context;
        flow.describeKeys(context);
        // Only the X row needs Control, to be Ctrl+X.
        const Qt::KeyboardModifiers mods = key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier;
        const auto routed = routeKey(key, mods, context);
        // An empty optional counts as -1 so it can be compared with the data column.
        QCOMPARE(routed ? int(*routed) : -1, command);
        // The flow itself refuses what a hidden button would do.
        if (asReturn)
            QVERIFY(!flow.payWithoutRegister().recordWithoutRegister);
        // The same refusals at the flow level: no payment is held, Escape sends nothing and the
        // panel stays open.
        if (pending) {
            flow.choosePayment(RegisterPayment::Cash);
            QVERIFY(!flow.paymentPolling());
            QVERIFY(flow.pressEscape().send.isEmpty());
            QVERIFY(flow.view().open);
        }
    }

    // From F3 on, the sale that went out is the one recorded, also when its
    // "PaymentOk" comes after the link was lost; until then nothing may change it.
    void latePaymentRecordsTheSaleThatWasSent()
    {
        // Once F3 has sent the sale, it is held until recorded, even across a lost link and
        // another sale opened in the window.
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        flow.choosePayment(RegisterPayment::Cash);
        QCOMPARE(flow.pollPayment().send, QStringList{QStringLiteral("Nakit|55,00|")});
        // Code 61440 drops pairing and closes the panel, but the sent sale stays held.
        feed(flow, {QStringLiteral("AlertMessage|yanıt yok [61440]|")});
        QVERIFY(!flow.paired());
        QVERIFY(!flow.view().open);
        QVERIFY(flow.holdsSale());
        // The held-sale text names the receipt by its caption so the cashier can tell which one it
        // is.
        QVERIFY(flow.heldSaleText().contains(QStringLiteral("KASA:0010007")));
        // Every command in this list would change the held sale, so the window must refuse it
        // while one is held. Saving the receipt does not change it.
        for (SalesCommand c : {SalesCommand::Quantity, SalesCommand::DeleteLine, SalesCommand::InvoiceSave,
                               SalesCommand::ReturnSave, SalesCommand::StockSearch})
            QVERIFY(RegisterSaleFlow::changesHeldSale(c));
        QVERIFY(!RegisterSaleFlow::changesHeldSale(SalesCommand::ReceiptSave));
        // F2 on another sale opens the held one again.
        RegisterSale other = sale();
        // A different sale: one line, total 25,00.
        other.lines.removeLast();
        other.grandTotal = QStringLiteral("25,00");
        // F2 on that sale opens the held one instead, and the disabled send button shows it
        // already went out.
        flow.openSale(other);
        QVERIFY(flow.view().open);
        QVERIFY(!flow.view().sendButtonEnabled);
        // The late payment records the held 55,00 sale with two lines and receipt number 0007, not
        // the sale in the window.
        const RegisterEffects paid =
            feed(flow, {QStringLiteral("FisBilgileri|Bakiye|0,00|"), QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(paid.record);
        QCOMPARE(paid.record->sale.lines.size(), 2);
        QCOMPARE(paid.record->sale.grandTotal, QStringLiteral("55,00"));
        QCOMPARE(paid.record->sale.receiptNumber, QStringLiteral("0007"));
        // Still held until recorded() confirms the record was saved.
        QVERIFY(flow.holdsSale()); // until its record stands
        flow.recorded();
        QVERIFY(!flow.holdsSale());
    }

    // "Nakit [F2]" records outside the register only before the sale went out.
    void recordingWithoutTheRegisterOnlyBeforeSending()
    {
        // Recording outside the register is allowed only until the sale is sent. After that it is
        // refused, and the cashier is told to cancel with Esc first.
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        flow.openSale(sale());
        // Before F3, the flow allows the record without the register.
        QVERIFY(flow.payWithoutRegister().recordWithoutRegister);
        flow.sendSale();
        feed(flow, kConfirmed);
        // The register now holds a 5,00 payment on this receipt.
        feed(flow, {QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|1|Nakit|0|0|0|5,00|0|0||")});
        const RegisterEffects refused = flow.payWithoutRegister();
        QVERIFY(!refused.recordWithoutRegister);
        // The refusal points to the cancel key by its label.
        QVERIFY(refused.alertText.contains(QStringLiteral("İptal (Esc)")));
        // The cancel releases the held sale, so a fresh panel may again record outside the
        // register.
        flow.pressEscape();
        QVERIFY(!flow.holdsSale());
        flow.openSale(sale());
        QVERIFY(flow.payWithoutRegister().recordWithoutRegister);
    }

    // A receipt the register reported paid, or one that was cancelled, is never sent again.
    void paidOrCancelledIsNeverResent_data()
    {
        // true lets the register report the receipt paid; false cancels it with Escape.
        QTest::addColumn<bool>("paid");
        QTest::newRow("paid on the register") << true;
        QTest::newRow("cancelled") << false;
    }
    void paidOrCancelledIsNeverResent()
    {
        QFETCH(bool, paid);
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        // Choosing cash stores "nakit", which on its own would make the receipt resendable.
        flow.choosePayment(RegisterPayment::Cash); // the file now says "nakit"
        QCOMPARE(flow.lastReceipt().paymentKind(), QStringLiteral("nakit"));
        // A receipt that is still on the register is not offered, and the refusal comes as an
        // alert.
        QVERIFY(!flow.resendLastReceipt().alertText.isEmpty()); // not while it is on the register
        if (paid) {
            flow.pollPayment();
            QVERIFY(feed(flow, {QStringLiteral("FisBilgileri|Bakiye|0,00|"), QStringLiteral("FisBilgileri|PaymentOk|1|")})
                        .record);
            flow.recorded();
        } else {
            flow.pressEscape();
        }
        // Both endings clear the resend offer: no question, the fixed alert, and a confirm with
        // nothing to send.
        const RegisterEffects e = flow.resendLastReceipt();
        QVERIFY(e.question.isEmpty());
        QCOMPARE(e.alertText, QStringLiteral("Yazarkasaya tekrar gönderilecek fiş yok."));
        QVERIFY(flow.confirmResend().send.isEmpty());
    }

    // A sale that went neither to the register nor into the records is never
    // resent, whatever payment button was pressed for it.
    void unrecordedSaleIsNeverResent_data()
    {
        // Three ways a sale can end with neither a register payment nor a record. None of them may
        // leave it resendable.
        QTest::addColumn<QString>("end");
        QTest::newRow("lost link before F3") << QStringLiteral("lost");
        QTest::newRow("record-type dialog closed") << QStringLiteral("dialog closed");
        QTest::newRow("resent once already") << QStringLiteral("resent");
    }
    void unrecordedSaleIsNeverResent()
    {
        QFETCH(QString, end);
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        // The receipt has already been resent once; losing the link during that resend must not
        // make it resendable a second time.
        if (end == QLatin1String("resent")) {
            QVERIFY(flow.lastReceipt().writePaymentKind(QStringLiteral("nakit")));
            flow.resendLastReceipt();
            QVERIFY(!flow.confirmResend().send.isEmpty());
            feed(flow, {QStringLiteral("AlertMessage|yok [61440]|")});
        } else {
            // Cash is chosen, so the file says "nakit", but the sale was never sent with F3.
            flow.openSale(sale());
            flow.choosePayment(RegisterPayment::Cash);
            QCOMPARE(flow.lastReceipt().paymentKind(), QStringLiteral("nakit"));
            if (end == QLatin1String("lost"))
                feed(flow, {QStringLiteral("AlertMessage|yok [61440]|")});
            else
                flow.finishWithoutRegister(QString());
        }
        // In every case the panel is closed and no resend question is asked.
        QVERIFY(!flow.view().open);
        QVERIFY(flow.resendLastReceipt().question.isEmpty());
        // Nor after a restart: the file itself does not offer it.
        RegisterSaleFlow again(okc());
        // A new flow on the same file stands for a restart. It must not offer the receipt either,
        // so the state lives in the file, not only in memory.
        again.connectRegister(settings());
        feed(again, {QStringLiteral("EslemeOk|")});
        QVERIFY(again.resendLastReceipt().question.isEmpty());
    }

    // A bridge that goes mid-sale: the lost-connection box, not paired, the
    // held payment dropped, and the panel stays for Ctrl+X.
    void bridgeClosingMidSale()
    {
        // A bridge that closes mid-sale drops pairing and the held payment, but the panel stays
        // open for Ctrl+X.
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Cash);
        QCOMPARE(flow.view().pairingText, QStringLiteral("Pos Eşleme Yapıldı"));
        // No error box. The lost link shows in the pairing status in red.
        const RegisterEffects e = flow.bridgeClosed();
        QVERIFY(e.errorText.isEmpty());
        QVERIFY(!flow.paired());
        QCOMPARE(flow.view().pairingText, QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        QCOMPARE(flow.view().pairingColour, RegisterColour::Red);
        // The cash-payment banner goes away with the dropped payment.
        QVERIFY(flow.view().banner != QStringLiteral("Nakit Ödeme"));
        QVERIFY(!flow.paymentPolling());
        QVERIFY(flow.view().open);
        // The sent sale is still held.
        QVERIFY(flow.holdsSale());
        // Connected again, neither the banner nor the status says the link is gone.
        feed(flow, {QStringLiteral("EslemeOk|")});
        // After re-pairing, the banner says to wait and the status says paired.
        QCOMPARE(flow.view().banner, QStringLiteral("Lütfen Bekleyiniz..."));
        QCOMPARE(flow.view().pairingText, QStringLiteral("Pos Eşleme Yapıldı"));
        // A link that was never up closes silently.
        RegisterSaleFlow idle(okc());
        // A flow that never connected reports no error when its bridge closes.
        QVERIFY(idle.bridgeClosed().errorText.isEmpty());
    }

    // Nothing of one receipt shows in the next panel.
    void resentReceiptLeavesNothingBehind()
    {
        // A resent receipt's payment rows, numbered 3 here, must not carry over to the next panel.
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        QVERIFY(flow.lastReceipt().writePaymentKind(QStringLiteral("nakit")));
        flow.resendLastReceipt();
        flow.confirmResend();
        feed(flow, kConfirmed);
        flow.pollPayment();
        feed(flow, {QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|3|Nakit|0|0|0|55,00|0|0||"),
                    QStringLiteral("FisBilgileri|PaymentOk|1|")});
        // The new panel starts with an empty payment list, so cancelPayment(0) has no row to
        // cancel, and the cash field is back at "0".
        flow.openSale(sale());
        QVERIFY(flow.view().payments.isEmpty());
        QVERIFY(flow.cancelPayment(0).send.isEmpty());
        QCOMPARE(flow.view().amounts[0], QStringLiteral("0"));
    }

    // The register took the payment and the till died (or its disk was
    // full) before the record stood: the journal says paid, the restarted
    // flow records it, and nothing is ever sent again for it.
    void paidSaleOutlivesAFailedSave_data()
    {
        // true rebuilds the flow from the journal, as after a crash. false keeps the same flow, as
        // when saving the record failed.
        QTest::addColumn<bool>("restart");
        QTest::newRow("the till dies during the save") << true;
        QTest::newRow("the save fails on a full disk") << false;
    }
    void paidSaleOutlivesAFailedSave()
    {
        QFETCH(bool, restart);
        // The journal path is the second constructor argument. Flows built without it are not
        // tested against a journal here.
        const QString journal = m_dir.filePath(QStringLiteral("okcbekleyen.json"));
        QFile::remove(journal);
        // Held in a unique_ptr so the restart can replace the flow while the files stay in place.
        auto flow = std::make_unique<RegisterSaleFlow>(okc(), journal);
        sendSale(*flow);
        feed(*flow, kConfirmed);
        flow->choosePayment(RegisterPayment::Cash);
        QCOMPARE(flow->pollPayment().send, QStringList{QStringLiteral("Nakit|55,00|")});
        const RegisterEffects paid = feed(*flow, {QStringLiteral("OdemeListesiClear|"),
                                                  QStringLiteral("OdemeListesi|1|Nakit|0|0|0|55,00|0|0||"),
                                                  QStringLiteral("FisBilgileri|Bakiye|0,00|"),
                                                  QStringLiteral("FisBilgileri|PaymentOk|1|")});
        // PaymentOk gives a record, but recorded() is never called, so the journal stays as the
        // sale's only trace.
        QVERIFY(paid.record);
        // The record did not stand (recorded() never came).
        QVERIFY(QFile::exists(journal));
        // The last-receipt file is already gone, so a paid sale cannot be resent.
        QVERIFY(!QFile::exists(okc())); // never offered for a resend
        if (restart) {
            // The new flow reads the journal. The entry is marked paid, and restoring it gives the
            // record again.
            flow = std::make_unique<RegisterSaleFlow>(okc(), journal);
            const auto kept = flow->journal().read();
            QVERIFY(kept && kept->paid);
            const RegisterEffects again = flow->restoreSentSale(*kept);
            QVERIFY(again.record);
            QCOMPARE(again.record->sale.caption, sale().caption);
            // registerCash is 5500 kuruş, from the single 55,00 cash row stored with the paid
            // entry.
            QCOMPARE(again.record->registerCash, Money::fromKurus(5500));
            QVERIFY(again.send.isEmpty());
        }
        QVERIFY(flow->holdsSale());
        // F2 (any sale on the window) and "Nakit [F2]" record it again; F3 sends nothing.
        const RegisterEffects f2 = flow->openSale(sale());
        QVERIFY(f2.record);
        QVERIFY(f2.send.isEmpty());
        QVERIFY(flow->sendSale().send.isEmpty());
        QVERIFY(flow->pressEscape().send.isEmpty()); // a paid receipt is never cancelled
        QVERIFY(flow->holdsSale());
        // Only recorded() releases the sale and deletes the journal.
        flow->recorded();
        QVERIFY(!flow->holdsSale());
        QVERIFY(!QFile::exists(journal));
    }

    // Sale A was cancelled; B went out and is not paid; A's late "PaymentOk"
    // arrives with the register's figures for B: nothing is booked to B, and
    // the cashier is told.
    void latePaymentOfAnotherReceiptBooksNothing()
    {
        // Sale A is cancelled and sale B is sent. A PaymentOk that arrives while the register
        // still shows B unpaid is not booked to B.
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        QCOMPARE(flow.pressEscape().send, QStringList{QStringLiteral("fisiptal|")});
        RegisterSale b = sale();
        // B keeps only the second line (30,00) and gets caption KASA:0010008.
        b.lines.removeFirst();
        b.grandTotal = QStringLiteral("30,00");
        b.caption = QStringLiteral("KASA:0010008");
        flow.openSale(b);
        QVERIFY(!flow.sendSale().send.isEmpty());
        // B as the register reports it: total 30,00, paid 0,00, balance 30,00.
        const QStringList stateOfB{QStringLiteral("OdemeListesiClear|"),
                                   QStringLiteral("FisBilgileri|TotalReceiptAmount|30,00|"),
                                   QStringLiteral("FisBilgileri|TotalReceiptPayment|0,00|"),
                                   QStringLiteral("FisBilgileri|Bakiye|30,00|")};
        feed(flow, stateOfB);
        // The same state repeated with a PaymentOk. The balance is not zero and nothing is paid,
        // so the report cannot belong to B: there is no record and an alert is raised instead.
        const RegisterEffects late = feed(flow, stateOfB + QStringList{QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(!late.record);
        QVERIFY(late.alertText.contains(QStringLiteral("hiçbir satışa kaydedilmedi")));
        // B stays held and unchanged.
        QVERIFY(flow.holdsSale());
        QCOMPARE(flow.heldSale().caption, b.caption);
        // With nothing held, a stray report is shown too, never dropped.
        RegisterSaleFlow idle(okc());
        // With no sale held, a stray PaymentOk still raises an alert.
        QVERIFY(!feed(idle, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).alertText.isEmpty());
    }

    // A sale put back from the journal (or held over a lost link) shows its
    // total at once; the register names it after pairing, with the payment
    // already on it, and the rest can be paid from the till.
    void restoredSaleCanBePaid()
    {
        // A restored sale shows its total at once. When the register reports it after pairing with
        // a payment already on it, the flow treats it as this sale, not as an old receipt to
        // cancel.
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        // The second argument is asReturn, as in the journalOfTheSentSale call.
        flow.restoreSentSale(sale(), false);
        flow.openSale(sale());
        QCOMPARE(flow.view().receiptTotal, QStringLiteral("55,00"));
        // The open receipt already has 10,00 paid, and 45,00 remains.
        const RegisterEffects e =
            feed(flow, {QStringLiteral("EslemeOk|"), QStringLiteral("Message|BekleyenFis|"),
                        QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|1|Nakit|0|0|0|10,00|0|0||"),
                        QStringLiteral("FisBilgileri|TotalReceiptAmount|55,00|"),
                        QStringLiteral("FisBilgileri|TotalReceiptPayment|10,00|"),
                        QStringLiteral("FisBilgileri|Bakiye|45,00|")});
        // Because a sale is held, BekleyenFis is not cancelled. The flow moves to the Sent phase
        // with the one payment listed.
        QVERIFY(e.send.isEmpty()); // not a receipt of before to cancel
        QCOMPARE(flow.phase(), RegisterPhase::Sent);
        QVERIFY(flow.view().open);
        QCOMPARE(flow.view().payments.size(), 1);
        QVERIFY(flow.view().posCashButtonVisible);
        flow.choosePayment(RegisterPayment::Cash);
        // Cash pays the remaining balance: 55,00 − 10,00 = 45,00.
        QCOMPARE(flow.pollPayment().send, QStringList{QStringLiteral("Nakit|45,00|")});
        const RegisterEffects paid =
            feed(flow, {QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|1|Nakit|0|0|0|10,00|0|0||"),
                        QStringLiteral("OdemeListesi|2|Nakit|0|0|0|45,00|0|0||"),
                        QStringLiteral("FisBilgileri|TotalReceiptPayment|55,00|"),
                        QStringLiteral("FisBilgileri|Bakiye|0,00|"), QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(paid.record);
        // Both cash rows count: 1000 + 4500 = 5500 kuruş.
        QCOMPARE(paid.record->registerCash, Money::fromKurus(5500));
    }

    // After a restart the register no longer holds the receipt: what the
    // journal says was sent for it decides. Covered: recorded as paid;
    // not covered: put to the cashier, to be sent again only with F3.
    void restoredSaleTheRegisterClosed_data()
    {
        // Cash sent for the receipt before the restart, in kuruş.
        QTest::addColumn<qint64>("sentKurus");
        QTest::newRow("payments sent cover the total") << qint64(6000);
        QTest::newRow("nothing was paid") << qint64(0);
    }
    void restoredSaleTheRegisterClosed()
    {
        QFETCH(qint64, sentKurus);
        RegisterSaleFlow flow(okc());
        // A journal entry with the sale, not a return, an empty sent array and no paid record.
        // Slot 0 of sent then takes the amount for this row.
        SentReceiptJournal::Entry kept{sale(), false, {}, std::nullopt};
        kept.sent[0] = Money::fromKurus(sentKurus);
        // Restoring an unpaid entry gives no record until the register has been asked.
        QVERIFY(!flow.restoreSentSale(kept).record);
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")}); // and no "BekleyenFis"
        // F2 asks the register once more; its answer, again without the receipt, decides.
        QCOMPARE(flow.openSale(sale()).send, QStringList{QStringLiteral("esleme|1001|")});
        QVERIFY(flow.holdsSale());
        // A pairing answer without BekleyenFis means the register no longer holds the receipt, so
        // the journal decides.
        const RegisterEffects e = feed(flow, {QStringLiteral("EslemeOk|")});
        QVERIFY(e.send.isEmpty());
        // 6000 covers the 5500 total. The record is cash-paid, with registerCash set to the 5500
        // total, not the 6000 sent.
        if (sentKurus > 0) {
            QVERIFY(e.record);
            QCOMPARE(e.record->registerCash, Money::fromKurus(5500));
            QVERIFY(e.record->paidInCash);
            return;
        }
        // Nothing was paid: no record, an alert naming the caption, the hold released, and F3
        // enabled to send the sale afresh with ten messages.
        QVERIFY(!e.record);
        QVERIFY(e.alertText.contains(QStringLiteral("KASA:0010007")));
        QVERIFY(!flow.holdsSale());
        QVERIFY(flow.view().sendButtonEnabled);
        QCOMPARE(flow.sendSale().send.size(), 10);
    }

    // Without the link, Esc cannot reach the register: the receipt stays held.
    void cancelNeedsTheLink()
    {
        // Without a link, Escape sends nothing and raises an alert, and the receipt stays held.
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        flow.bridgeClosed();
        const RegisterEffects e = flow.pressEscape();
        QVERIFY(e.send.isEmpty());
        QVERIFY(!e.alertText.isEmpty());
        QVERIFY(flow.holdsSale());
    }

    // Every field that decides a line's amount comes back from the journal.
    void journalKeepsWhatDecidesTheAmount()
    {
        // The journal must carry back every field that decides a line's amount: the cells, the
        // price-label and weighed flags, and the discount cell.
        const QString journal = m_dir.filePath(QStringLiteral("okcbekleyen.json"));
        RegisterSale s = sale();
        s.lines[0].priceLabel = true;
        s.lines[1].weighed = true;
        // A discount is put on the second line so that the cell comparison covers it.
        s.lines[1][ColDiscount] = QStringLiteral("1,25");
        // The entry is marked as a return, with 100 and 200 kuruş in sent slots 0 and 2 and no
        // paid record yet.
        SentReceiptJournal::Entry e{s, true, {Money::fromKurus(100), Money(), Money::fromKurus(200), Money()}, std::nullopt};
        RegisterRecord r;
        r.sale = s;
        r.asReturn = true;
        r.registerBanks[1] = Money::fromKurus(5500);
        // The total and the paid amount are both 5500 kuruş.
        r.total = r.paid = Money::fromKurus(5500);
        r.paymentKind = QStringLiteral("iade");
        e.paid = r;
        // Separate objects for the write and the read, so the comparison goes through the file.
        QVERIFY(SentReceiptJournal(journal).write(e));
        const auto back = SentReceiptJournal(journal).read();
        QVERIFY(back);
        QCOMPARE(back->sale.lines.size(), 2);
        // Cells and both flags must match line by line.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back->sale.lines.at(i).cells, s.lines.at(i).cells);
            QCOMPARE(back->sale.lines.at(i).priceLabel, s.lines.at(i).priceLabel);
            QCOMPARE(back->sale.lines.at(i).weighed, s.lines.at(i).weighed);
        }
        QVERIFY(back->asReturn);
        QCOMPARE(back->sent[2], Money::fromKurus(200));
        QVERIFY(back->paid);
        QCOMPARE(back->paid->registerBanks[1], Money::fromKurus(5500));
        QCOMPARE(back->paid->paymentKind, QStringLiteral("iade"));
        // The journal is deleted here because this test does not go through the init cleanup for
        // it.
        QFile::remove(journal);
    }

    // The sent sale is journalled before it goes out and forgotten once paid
    // or cancelled; a journal left by a crash gives the sale back, held.
    void journalOfTheSentSale_data()
    {
        // paid, cancelled, and crash, where the flow is destroyed with the sale still on the
        // register.
        QTest::addColumn<QString>("end");
        QTest::newRow("paid") << QStringLiteral("paid");
        QTest::newRow("cancelled") << QStringLiteral("cancelled");
        QTest::newRow("crash") << QStringLiteral("crash");
    }
    void journalOfTheSentSale()
    {
        QFETCH(QString, end);
        const QString journal = m_dir.filePath(QStringLiteral("okcbekleyen.json"));
        QFile::remove(journal);
        RegisterSale s = sale();
        // The customer name and the cash field are set so the test can check they survive the
        // journal.
        s.customer.unvn = QStringLiteral("ÇİÇEK LTD");
        s.cash = QStringLiteral("55,00");
        {
            // The flow lives only in this scope. Leaving it without paying or cancelling is the
            // crash.
            RegisterSaleFlow flow(okc(), journal);
            flow.connectRegister(settings());
            feed(flow, {QStringLiteral("EslemeOk|")});
            flow.openSale(s);
            // The journal is written by sendSale, not by openSale.
            QVERIFY(!QFile::exists(journal));
            flow.sendSale();
            QVERIFY(QFile::exists(journal));
            if (end == QLatin1String("paid")) {
                feed(flow, kConfirmed);
                QVERIFY(feed(flow, {QStringLiteral("FisBilgileri|Bakiye|0,00|"), QStringLiteral("FisBilgileri|PaymentOk|1|")})
                            .record);
                // Kept, as paid, until its record stands.
                const auto paid = SentReceiptJournal(journal).read();
                // After PaymentOk the entry is kept, marked paid, until recorded().
                QVERIFY(paid && paid->paid);
                flow.recorded();
            } else if (end == QLatin1String("cancelled"))
                flow.pressEscape();
        }
        // Read with a fresh object, after the flow is gone.
        const auto kept = SentReceiptJournal(journal).read();
        // Only a crash leaves an entry. Paid then recorded, or cancelled, both delete it.
        QCOMPARE(bool(kept), end == QLatin1String("crash"));
        if (!kept)
            return;
        QCOMPARE(kept->sale.caption, s.caption);
        QCOMPARE(kept->sale.receiptNumber, s.receiptNumber);
        QCOMPARE(kept->sale.customer.unvn, s.customer.unvn);
        QCOMPARE(kept->sale.cash, s.cash);
        QCOMPARE(kept->sale.lines.size(), 2);
        QCOMPARE(kept->sale.lines.at(0).cells, s.lines.at(0).cells);
        QVERIFY(!kept->asReturn);
        // After the restart the sale is held: it can be paid, and is recorded once.
        RegisterSaleFlow flow(okc(), journal);
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        // Put back with its asReturn flag, the sale is held at once.
        flow.restoreSentSale(kept->sale, kept->asReturn);
        QVERIFY(flow.holdsSale());
        // F2 opens the held sale, already sent, so F3 is disabled.
        flow.openSale(sale());
        QVERIFY(flow.view().open && !flow.view().sendButtonEnabled);
        feed(flow, kConfirmed);
        const RegisterEffects paid =
            feed(flow, {QStringLiteral("FisBilgileri|Bakiye|0,00|"), QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(paid.record);
        // The record carries the restored customer, not the default one of the sale passed to
        // openSale.
        QCOMPARE(paid.record->sale.customer.unvn, s.customer.unvn);
        // The journal remains until recorded(). After that, a repeated PaymentOk records nothing.
        QVERIFY(QFile::exists(journal));
        flow.recorded();
        QVERIFY(!QFile::exists(journal));
        QVERIFY(!feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    // A register cash payment tells what was handed over, so the change can be shown.
    void cashHandedOver_data()
    {
        // handed is what the cashier types, taken is what the register books, paid is the record's
        // paid amount in kuruş, and banner is the expected text.
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<QString>("banner");
        // 60,00 handed for a 55,00 receipt: the banner shows the change 60,00 − 55,00 = 5,00, and
        // paid is 6000 kuruş.
        QTest::newRow("with change") << QStringLiteral("60,00") << QStringLiteral("55,00") << qint64(6000)
                                     << QStringLiteral("Nakit Ödeme - Para Üstü: 5,00");
        // With an exact amount the banner has no change part.
        QTest::newRow("exact") << QStringLiteral("55,00") << QStringLiteral("55,00") << qint64(5500)
                               << QStringLiteral("Nakit Ödeme");
    }
    void cashHandedOver()
    {
        QFETCH(QString, handed);
        QFETCH(QString, taken);
        QFETCH(qint64, paid);
        QFETCH(QString, banner);
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        // The typed amount replaces the register total that was copied into the cash field, so the
        // Nakit message carries the handed amount.
        flow.setAmount(0, handed);
        flow.choosePayment(RegisterPayment::Cash);
        QCOMPARE(flow.pollPayment().send, QStringList{QStringLiteral("Nakit|") + handed + u'|'});
        QCOMPARE(flow.view().banner, banner);
        const RegisterEffects e = feed(flow, {QStringLiteral("OdemeListesiClear|"),
                                              QStringLiteral("OdemeListesi|1|Nakit|0|0|0|") + taken + QStringLiteral("|0|0||"),
                                              QStringLiteral("FisBilgileri|TotalReceiptPayment|") + taken + u'|',
                                              QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(e.record);
        QVERIFY(e.record->paidInCash);
        // The total stays 5500 kuruş while paid is what was handed over, which leaves room for the
        // change.
        QCOMPARE(e.record->total, Money::fromKurus(5500));
        QCOMPARE(e.record->paid.kurus(), paid);
    }

    // "Kaydet" without "Bağlan" keeps the stored bank positions.
    void bankPositionToStore_data()
    {
        // listed holds the bank names read from the register. The stored name is always the second
        // bank, with position "4".
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("position");
        const QStringList banks{QStringLiteral("Ziraat"), QStringLiteral("Garanti")};
        // With no list read, the stored position is kept only when the chosen name is the stored
        // one; any other name gives "-1".
        QTest::newRow("never listed: stored kept") << QStringList() << QStringLiteral("Garanti") << QStringLiteral("4");
        QTest::newRow("never listed, other name") << QStringList() << QStringLiteral("Akbank") << QStringLiteral("-1");
        // With a list, the position is the chosen name's index in it (1 here), or "-1" when the
        // name is not listed.
        QTest::newRow("listed") << banks << QStringLiteral("Garanti") << QStringLiteral("1");
        QTest::newRow("listed, not there") << banks << QStringLiteral("Akbank") << QStringLiteral("-1");
    }
    void bankPositionToStore()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        QFETCH(QString, position);
        // The arguments are the listed names, the chosen name, the stored name and the stored
        // position; the result is the position to store.
        QCOMPARE(RegisterSettings::bankPosition(listed, chosen, QStringLiteral("Garanti"), QStringLiteral("4")), position);
    }

    // The last-receipt file is an INI [fis] section written whole. Line keys follow each row's
    // position, and the caption and total follow the lines.
    void lastReceiptFile()
    {
        RegisterSale s = sale();
        // An empty row at index 1 writes no key, so the keys are Satir1 and Satir3.
        s.lines.insert(1, SaleLine{});
        // A '|' inside a name would split the message fields, so it is written as '/'.
        s.lines[2][ColName] = QStringLiteral("SÜT | 1L");
        LastRegisterReceipt last(okc());
        // A key already in the section is gone after the write, which shows the file is replaced,
        // not merged.
        QVERIFY(Ini::writeKey(QStringLiteral("fis"), QStringLiteral("eski"), QStringLiteral("1"), okc()));
        QVERIFY(last.write(s.lines, s.caption, s.grandTotal));
        QFile f(okc());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Lines end in CRLF, and the name's non-ASCII letter is written as a single byte rather
        // than as UTF-8.
        QCOMPARE(f.readAll(), QByteArray("[fis]\r\n"
                                         "Satir1=satis|SatisEkle|1|ELMA 2X12,50|1|1|0|25,00|0||\r\n"
                                         "Satir3=satis|SatisEkle|2|S\xdcT / 1L|10|1|0|30,00|0||\r\n"
                                         "kasaisimfisno=KASA:0010007\r\n"
                                         "toplam=55,00\r\n"));
        // No file with the ".yeni" suffix remains after a successful write.
        QVERIFY(!QFile::exists(okc() + QStringLiteral(".yeni")));
        // Only the two non-empty rows give line messages.
        QCOMPARE(last.lineMessages().size(), 2);
    }
};

// A main without a GUI application, which is enough because only the flow's state is checked.
QTEST_GUILESS_MAIN(TestRegisterSaleFlow)
#include "test_register_sale_flow.moc"
