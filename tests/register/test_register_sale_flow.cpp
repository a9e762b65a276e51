#include "register/register_sale_flow.h"
#include "shell/inifile.h"
#include "support/sale_lines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

RegisterSettings settings(const QString& aktif = QStringLiteral("1"))
{
    RegisterSettings s;
    s.aktif = aktif;
    s.baryaz = QStringLiteral("1");
    s.cihaz = QStringLiteral("1001-Yazarkasa A");
    s.giderp = QStringLiteral("1");
    s.bankIndex[0] = QStringLiteral("0");
    s.bankIndex[1] = QStringLiteral("2");
    s.bankIndex[2] = QStringLiteral("1");
    s.bankCaption[0] = QStringLiteral("Ziraat");
    s.bankCaption[1] = QStringLiteral("Garanti");
    s.bankCaption[2] = QStringLiteral("Akbank");
    return s;
}

// Two lines, 25,00 + 30,00.
RegisterSale sale()
{
    RegisterSale s;
    s.lines = {lineWith({{ColBarkod, QStringLiteral("1")}, {ColCinsi, QStringLiteral("ELMA")},
                         {ColMiktar, QStringLiteral("2")}, {ColBirimFiyat, QStringLiteral("12,50")},
                         {ColKdv, QStringLiteral("1")}, {ColToplamTutar, QStringLiteral("25,00")}}),
               lineWith({{ColBarkod, QStringLiteral("2")}, {ColCinsi, QStringLiteral("SÜT")},
                         {ColMiktar, QStringLiteral("1")}, {ColBirimFiyat, QStringLiteral("30,00")},
                         {ColKdv, QStringLiteral("10")}, {ColToplamTutar, QStringLiteral("30,00")}})};
    s.grandTotal = QStringLiteral("55,00");
    s.caption = QStringLiteral("KASA:0010007");
    return s;
}

// What the register says after it took the whole sale.
const QStringList kConfirmed{QStringLiteral("FisBilgileri|TotalReceiptAmount|55,00|"),
                             QStringLiteral("FisBilgileri|TotalReceiptPayment|0,00|"),
                             QStringLiteral("FisBilgileri|Bakiye|55,00|")};

} // namespace

class TestRegisterSaleFlow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString okc() const { return m_dir.filePath(QStringLiteral("okcsonfis.tkm")); }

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
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        flow.openSale(sale());
        QCOMPARE(flow.sendSale().send.size(), 10);
    }

private slots:
    void init()
    {
        QFile::remove(okc());
    }

    void connectingLocksTheWindowUntilPairedOrUnlocked()
    {
        RegisterSaleFlow flow(okc());
        RegisterSettings s = settings();
        s.bankCaption[1].clear();
        const RegisterEffects e = flow.connectRegister(s);
        QVERIFY(e.openBridge);
        QVERIFY(!flow.view().windowEnabled);
        QVERIFY(flow.unlockPending());
        QCOMPARE(flow.view().bankButtonCaption[0], QStringLiteral("Ziraat [F5]"));
        QCOMPARE(flow.view().bankButtonCaption[2], QStringLiteral("Akbank [F7]"));
        QCOMPARE(flow.view().cardCaption[0], QStringLiteral("Ziraat:"));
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
    }

    void switchedOffLinkDoesNotConnect()
    {
        RegisterSaleFlow flow(okc());
        const RegisterEffects e = flow.connectRegister(settings(QStringLiteral("0")));
        QVERIFY(!e.openBridge);
        QVERIFY(flow.view().windowEnabled);
        QVERIFY(!flow.unlockPending());
    }

    void pairing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("paired");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("colour");
        QTest::newRow("ok") << QStringLiteral("EslemeOk|") << true << QStringLiteral("Pos Eşleme Yapıldı")
                            << RegisterColour::PairedGreen;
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
        QCOMPARE(flow.bridgeOpened().send, QStringList{QStringLiteral("esleme|1001|")});
        feed(flow, {answer});
        QCOMPARE(flow.paired(), paired);
        QCOMPARE(flow.view().pairingText, label);
        QCOMPARE(flow.view().pairingColour, colour);
        QVERIFY(flow.view().windowEnabled);
        QCOMPARE(flow.view().log, QStringList{answer});
        flow.bridgeClosed();
        QVERIFY(!flow.paired());
    }

    void saleIsSentOncePerPanel()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        flow.openSale(sale());
        QVERIFY(flow.view().open);
        QVERIFY(flow.view().sendButtonEnabled);
        QCOMPARE(flow.view().banner, QStringLiteral("Lütfen Bekleyiniz..."));
        QCOMPARE(flow.view().focus, RegisterPanelView::Focus::CashField);
        const QStringList sent = flow.sendSale().send;
        QCOMPARE(sent.first(), QStringLiteral("satis|urunbarkoduyazdir|1|"));
        QCOMPARE(sent.at(2), QStringLiteral("satis|Alt_Mesaj1Barkod|KASA:0010007|"));
        QCOMPARE(sent.at(7), QStringLiteral("satis|SatisEkle|1|ELMA 2X12,50|1|1|0|25,00|0||"));
        QCOMPARE(sent.last(), QStringLiteral("satis|SatisGonder|"));
        QVERIFY(!flow.view().sendButtonEnabled);
        QVERIFY(flow.view().recordButtonVisible);
        QVERIFY(!flow.view().returnButtonVisible);
        QVERIFY(flow.sendSale().send.isEmpty());
    }

    void paymentChosenEarlyIsHeldUntilTheBalanceEqualsTheTotal_data()
    {
        QTest::addColumn<RegisterPayment>("payment");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::newRow("cash") << RegisterPayment::Cash << QStringLiteral("Nakit|55,00|") << QStringLiteral("nakit")
                              << QStringLiteral("55,00") << QStringLiteral("0,00");
        QTest::newRow("bank 2") << RegisterPayment::Card2 << QStringLiteral("Kredi|2|1|55,00|1|")
                                << QStringLiteral("kredi") << QStringLiteral("0,00") << QStringLiteral("55,00");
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
        flow.choosePayment(payment);
        QVERIFY(flow.paymentPolling());
        QCOMPARE(flow.view().bannerColour, RegisterColour::Green);
        QCOMPARE(flow.view().highlightedAmount, static_cast<int>(payment) - 1);
        // The kind just chosen is kept in the last-receipt file.
        QCOMPARE(flow.lastReceipt().paymentKind(), RegisterSaleFlow::paymentText(payment));
        QVERIFY(flow.pollPayment().send.isEmpty());
        feed(flow, {QStringLiteral("FisBilgileri|Bakiye|25,00|")}); // only the first line so far
        QVERIFY(flow.pollPayment().send.isEmpty());
        QVERIFY(flow.paymentPolling());
        feed(flow, kConfirmed);
        QCOMPARE(flow.view().amounts[0], QStringLiteral("55,00"));
        QCOMPARE(flow.view().receiptTotal, QStringLiteral("55,00"));
        QCOMPARE(flow.pollPayment().send, QStringList{expected});
        QVERIFY(!flow.paymentPolling());
        QVERIFY(flow.pollPayment().send.isEmpty());

        const bool byCard = payment != RegisterPayment::Cash;
        const RegisterEffects paid = feed(flow, {
            QStringLiteral("OdemeListesiClear|"),
            byCard ? QStringLiteral("OdemeListesi|1|Kredi|0|0|0|55,00|0|0|Garanti|")
                   : QStringLiteral("OdemeListesi|1|Nakit|0|0|0|55,00|0|0||"),
            QStringLiteral("FisBilgileri|Bakiye|0,00|"),
            QStringLiteral("FisBilgileri|PaymentOk|1|"),
        });
        QVERIFY(paid.record);
        QVERIFY(!paid.record->asReturn);
        QCOMPARE(paid.record->paymentKind, kind);
        QCOMPARE(paid.record->cash, cash);
        QCOMPARE(paid.record->card, card);
        QVERIFY(!flow.view().open);
        QVERIFY(flow.view().payments.isEmpty());
        QVERIFY(flow.view().log.isEmpty());
        QCOMPARE(flow.view().amounts[0], QStringLiteral("0"));
        QCOMPARE(flow.view().highlightedAmount, -1);
        QCOMPARE(flow.payment(), RegisterPayment::None);
        // A second report of the same receipt records nothing more.
        QVERIFY(!feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    void splitPaymentRecordsBothShares()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        const RegisterEffects paid = feed(flow, {
            QStringLiteral("OdemeListesiClear|"),
            QStringLiteral("OdemeListesi|1|Nakit|0|0|0|20,00|0|0||"),
            QStringLiteral("OdemeListesi|2|Kredi|0|0|0|35,00|0|0|Ziraat|"),
            QStringLiteral("FisBilgileri|PaymentOk|1|"),
        });
        QVERIFY(paid.record);
        QCOMPARE(paid.record->cash, QStringLiteral("20,00"));
        QCOMPARE(paid.record->card, QStringLiteral("35,00"));
        QCOMPARE(paid.record->paymentKind, QStringLiteral("nakit"));

        // The next sale's panel does not show what the register said of this receipt.
        flow.openSale(sale());
        QCOMPARE(flow.view().receiptTotal, QString());
        QCOMPARE(flow.view().paid, QString());
    }

    void zeroAmountSendsNothing()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        feed(flow, kConfirmed);
        flow.setAmount(0, QStringLiteral("0"));
        flow.choosePayment(RegisterPayment::Cash);
        QVERIFY(flow.pollPayment().send.isEmpty());
        QVERIFY(flow.view().open);
    }

    void paymentButtonsWaitForTheHeldPayment()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Card1);
        flow.choosePayment(RegisterPayment::Cash); // ignored while one is held
        QCOMPARE(flow.payment(), RegisterPayment::Card1);
        QCOMPARE(flow.lastReceipt().paymentKind(), QStringLiteral("kredi1"));
    }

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
        QTest::newRow("arabic digit") << QStringLiteral("١٢") << false;
    }
    void amountInput()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(RegisterSaleFlow::isAmountInput(text), accepted);
        RegisterSaleFlow flow(okc());
        flow.setAmount(0, text);
        QCOMPARE(flow.view().amounts[0] == text, accepted);
    }

    void cancelling_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("İptal (Esc) button") << true;
        QTest::newRow("Esc key") << false;
    }
    void cancelling()
    {
        QFETCH(bool, button);
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Cash);
        const RegisterEffects e = button ? flow.cancelReceipt() : flow.pressEscape();
        QCOMPARE(e.send, QStringList{QStringLiteral("fisiptal|")});
        QVERIFY(!flow.view().open);
        QCOMPARE(QFile::exists(okc()), !button);
        // Nothing stays held for the next receipt, and a late report records nothing.
        QVERIFY(!flow.paymentPolling());
        QVERIFY(!feed(flow, kConfirmed + QStringList{QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    void cancellingOnePayment()
    {
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        QVERIFY(flow.cancelPayment(0).send.isEmpty()); // an empty list sends nothing
        feed(flow, {QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|4|Nakit|0|0|0|5,00|0|0||"),
                    QStringLiteral("OdemeListesi|7|Kredi|0|0|0|5,00|0|0|Ziraat|")});
        QCOMPARE(flow.view().payments.size(), 2);
        QCOMPARE(flow.cancelPayment(1).send, QStringList{QStringLiteral("Odemeiptal|7|")});
        QVERIFY(flow.cancelPayment(-1).send.isEmpty());
        feed(flow, {QStringLiteral("OdemeListesiClear|")});
        QVERIFY(flow.view().payments.isEmpty());
    }

    void unfinishedReceiptIsCancelledOnceItsPaymentsAre()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|"), QStringLiteral("Message|BekleyenFis|"),
                    QStringLiteral("OdemeListesiClear|"), QStringLiteral("OdemeListesi|1|Nakit|0|0|0|10,00|0|0||"),
                    QStringLiteral("FisBilgileri|TotalReceiptPayment|10,00|")});
        const RegisterPanelView& v = flow.view();
        QVERIFY(v.open);
        QCOMPARE(v.banner, QStringLiteral("Ödemelerin İptal Edilmesi Bekleniyor..."));
        QCOMPARE(v.focus, RegisterPanelView::Focus::PaymentList);
        QVERIFY(!v.recordButtonVisible && !v.returnButtonVisible && !v.logVisible);
        for (int k = 0; k < 3; ++k)
            QVERIFY(!v.bankButtonVisible[k]);
        for (int k = 0; k < 4; ++k)
            QVERIFY(!v.amountVisible[k]);
        QCOMPARE(flow.cancelPayment(0).send, QStringList{QStringLiteral("Odemeiptal|1|")});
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

    void resendIsPaidInCashAndRecordsNothing()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        LastRegisterReceipt last(okc());
        QVERIFY(last.write(sale().lines, sale().caption, sale().grandTotal));
        // Only a receipt paid in cash is sent again.
        QVERIFY(last.writePaymentKind(QStringLiteral("kredi1")));
        QVERIFY(flow.resendLastReceipt().send.isEmpty());
        QVERIFY(last.writePaymentKind(QStringLiteral("nakit")));
        const QStringList sent = flow.resendLastReceipt().send;
        QCOMPARE(sent, BridgeProtocol::saleMessages(QStringLiteral("1"), sale().caption, sale().lines));

        feed(flow, kConfirmed);
        QVERIFY(flow.paymentPolling());
        QCOMPARE(flow.pollPayment().send, QStringList{QStringLiteral("Nakit|55,00|")});
        const RegisterEffects paid = feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(!paid.record);
        QVERIFY(!QFile::exists(okc()));

        // The resend is over: the next register sale is recorded when paid.
        QVERIFY(flow.lastReceipt().write(sale().lines, sale().caption, sale().grandTotal));
        flow.openSale(sale());
        flow.sendSale();
        feed(flow, kConfirmed);
        QVERIFY(feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    void returnGoesThroughTheRegister()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        feed(flow, {QStringLiteral("EslemeOk|")});
        const RegisterEffects sent = flow.openReturn(sale());
        QCOMPARE(sent.send.size(), 10);
        QVERIFY(flow.returnMode());
        QVERIFY(!flow.view().recordButtonVisible);
        QVERIFY(flow.view().returnButtonVisible);
        QVERIFY(flow.view().amountVisible[0]);
        QVERIFY(!flow.view().amountVisible[1] && !flow.view().bankButtonVisible[0]);
        QVERIFY(flow.payReturn().send.isEmpty()); // not confirmed yet
        feed(flow, kConfirmed);
        QCOMPARE(flow.view().banner, QStringLiteral("İade Bekleniyor..."));
        QCOMPARE(flow.payReturn().send, QStringList{QStringLiteral("DigerOdeme|8|55,00|Ürünler İade Alındı|")});
        const RegisterEffects paid = feed(flow, {QStringLiteral("OdemeListesiClear|"),
                                                 QStringLiteral("OdemeListesi|1|Diger|0|0|0|55,00|0|0||"),
                                                 QStringLiteral("FisBilgileri|PaymentOk|1|")});
        QVERIFY(paid.record);
        QVERIFY(paid.record->asReturn);
        QCOMPARE(paid.record->paymentKind, QStringLiteral("iade"));
    }

    void lostConnection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("61440") << QStringLiteral("AlertMessage|Cihaz yok [61440]|")
                               << QStringLiteral("Yazarkasa Bağlantısı Yok. Bağlantıları Kontrol Ediniz. Ctrl+X İle "
                                                 "Bağlantıyı Tekrar Deneyiniz.");
        QTest::newRow("61447") << QStringLiteral("[61447]")
                               << QStringLiteral("Yazarkasa Bağlantısı Yok. Bağlantıları Kontrol Ediniz. Ctrl+X İle "
                                                 "Bağlatıyı Tekrar Deneyiniz.");
    }
    void lostConnection()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        RegisterSaleFlow flow(okc());
        sendSale(flow);
        flow.choosePayment(RegisterPayment::Cash);
        flow.connectRegister(settings()); // Ctrl+X disables the window while it connects
        const RegisterEffects e = feed(flow, {text});
        QCOMPARE(e.errorText, error);
        QVERIFY(e.alertText.isEmpty()); // handled only as a lost connection
        QVERIFY(!flow.view().open);
        QVERIFY(flow.view().windowEnabled);
        QVERIFY(!flow.paymentPolling());
    }

    void alertAndBadInput()
    {
        RegisterSaleFlow flow(okc());
        flow.connectRegister(settings());
        RegisterEffects e = feed(flow, {QStringLiteral("AlertMessage|Kağıt bitti|")});
        QCOMPARE(e.alertText, QStringLiteral("Kağıt bitti"));
        QVERIFY(flow.view().windowEnabled);
        e = feed(flow, {QString(), QStringLiteral("FisBilgileri|Bakiye|yok|"), QStringLiteral("CihazList|1001-A|")});
        QVERIFY(e.send.isEmpty() && e.errorText.isEmpty() && e.alertText.isEmpty() && !e.record);
        QCOMPARE(flow.view().amounts[0], QStringLiteral("0"));
        QCOMPARE(flow.view().log.size(), 6); // each text, and a note for the two unreadable ones
        QCOMPARE(flow.view().log.last(), QStringLiteral("CihazList|1001-A|"));
    }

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
        flow.finishWithoutRegister(choice);
        QVERIFY(!flow.view().open);
        QCOMPARE(flow.lastReceipt().paymentKind(), stored);
        QVERIFY(!feed(flow, {QStringLiteral("FisBilgileri|PaymentOk|1|")}).record);
    }

    void lastReceiptFile()
    {
        RegisterSale s = sale();
        s.lines.insert(1, SaleLine{});
        s.lines[2][ColCinsi] = QStringLiteral("SÜT | 1L");
        LastRegisterReceipt last(okc());
        QVERIFY(Ini::writeKey(QStringLiteral("fis"), QStringLiteral("eski"), QStringLiteral("1"), okc()));
        QVERIFY(last.write(s.lines, s.caption, s.grandTotal));
        QFile f(okc());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[fis]\r\n"
                                         "Satir1=satis|SatisEkle|1|ELMA 2X12,50|1|1|0|25,00|0||\r\n"
                                         "Satir3=satis|SatisEkle|2|S\xdcT / 1L|10|1|0|30,00|0||\r\n"
                                         "kasaisimfisno=KASA:0010007\r\n"
                                         "toplam=55,00\r\n"));
        QVERIFY(!QFile::exists(okc() + QStringLiteral(".yeni")));
        QCOMPARE(last.lineMessages().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRegisterSaleFlow)
#include "test_register_sale_flow.moc"
