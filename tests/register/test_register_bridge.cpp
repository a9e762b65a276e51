// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_bridge.h"
#include "shell/runtime_folder.h"
#include "register/register_sale_flow.h"
#include "register_setup.h"
#include "shell/inifile.h"
#include "support/sale_lines.h"
#include "support/patient_wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Short times so the tests do not wait on the defaults.
const QStringList kQuickIdle{QStringLiteral("--bekleme"), QStringLiteral("300")};

// A program folder with the simulator and its settings.
std::unique_ptr<QTemporaryDir> simulatorFolder(const QList<std::pair<const char*, const char*>>& keys = {})
{
    // Copies the built simulator to the path RegisterBridge starts programs from. It then writes
    // the register settings with the register on and applies the given simulator keys. Each
    // failing step returns nullptr, which the callers check with QVERIFY. The temporary folder is
    // removed when the returned pointer is destroyed.
    auto dir = std::make_unique<QTemporaryDir>();
    const QString target = RegisterBridge::programPath(dir->path());
    if (!QFile::copy(QStringLiteral(KASAKOPRU_BIN), target))
        return nullptr;
    if (!RegisterSetup::write(dir->path(), true))
        return nullptr;
    // Each key goes into the kasakopru section of kasakopru.ini after RegisterSetup has written
    // it. A key set here therefore overrides the "0" defaults that setupFiles checks for
    // kayipcihaz, bekleyenfis and sessiz.
    for (const auto& [key, value] : keys)
        Ini::writeKey(QStringLiteral("kasakopru"), QString::fromLatin1(key), QString::fromLatin1(value),
                      dir->filePath(QStringLiteral("kasakopru.ini")));
    return dir;
}

// The bridge belongs to the given parent. It gets 100 connect attempts so a freshly started
// process has time to create its socket. It passes kQuickIdle so the simulator exits soon after
// its last client leaves.
RegisterBridge* startedBridge(const QString& folder, QObject* parent)
{
    auto* bridge = new RegisterBridge(folder, parent);
    bridge->setConnectAttempts(100, 50);
    bridge->setProgramArguments(kQuickIdle);
    bridge->start(RegisterBridge::programPath(folder));
    return bridge;
}

// Reads the simulator's log of received messages, one per line. A missing log gives an empty list.
// The empty element that a trailing newline leaves after split is dropped, so the list compares
// directly with what was sent.
QStringList logLines(const QString& folder)
{
    QFile f(folder + QStringLiteral("/kasakopru.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The sales window's side of the register, without widgets: the bridge's
// signals drive the flow and the flow's effects go back to the bridge.
class Till : public QObject {
public:
    // With `journal`, records stand at once (recorded() follows), as the window's save does.
    explicit Till(const QString& folder, const QString& journal = QString())
        : bridge(startedBridge(folder, this)), flow(folder + QStringLiteral("/okcsonfis.tkm"), journal),
          saves(!journal.isEmpty())
    {
        // Opening and closing of the bridge go to the flow. As with messages and timer polls, the
        // flow's answer always goes back out through apply.
        QObject::connect(bridge, &RegisterBridge::opened, this, [this] { apply(flow.bridgeOpened()); });
        QObject::connect(bridge, &RegisterBridge::closed, this, [this] { apply(flow.bridgeClosed()); });
        // The message is applied before the counter is checked. So the effects of the message that
        // triggers the kill still go out, and everything after it is dropped.
        QObject::connect(bridge, &RegisterBridge::messageReceived, this, [this](const QString& text) {
            if (dead)
                return;
            apply(flow.receiveMessage(text));
            // Killed between two messages: nothing more is heard, sent or saved.
            if (++received >= killAfter) {
                // From here on, apply, the message handler and the poll do nothing, as if the till
                // process had died at this message. The register process keeps running.
                dead = true;
                tick.stop();
            }
        });
        // Every 20 ms the payment state is polled, but only while the flow says it is waiting for
        // one.
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, this, [this] {
            if (flow.paymentPolling())
                apply(flow.pollPayment());
        });
        tick.start();
    }

    // Effects are applied in a fixed order. Sends go first, then a bridge open is requested, then
    // error and alert texts are collected, and a record comes last.
    void apply(const RegisterEffects& e)
    {
        if (dead)
            return;
        for (const QString& text : e.send)
            bridge->send(text);
        if (e.openBridge)
            bridge->open();
        if (!e.errorText.isEmpty())
            errors.append(e.errorText);
        if (!e.alertText.isEmpty())
            alerts.append(e.alertText);
        // With a journal, recorded() is called right after the record is taken, standing in for
        // the window's save. Without one, the flow is never told the record was saved.
        if (e.record) {
            records.append(*e.record);
            if (saves)
                flow.recorded();
        }
    }

    // Owned by this object through startedBridge, so it goes when the Till is destroyed.
    RegisterBridge* bridge;
    RegisterSaleFlow flow;
    // True only when a journal path was given.
    bool saves = false;
    // Counts messages handled before death. The first full run in killAtEveryMessageBoundary reads
    // it as the number of kill points.
    int received = 0;
    // The maximum means the till is never killed.
    int killAfter = std::numeric_limits<int>::max();
    bool dead = false;
    QTimer tick;
    QList<RegisterRecord> records;
    QStringList errors;
    QStringList alerts;
};

// Reads the link settings that RegisterSetup::write put in kopruSetting.ini.
RegisterSettings linkSettings(const QString& folder)
{
    return RegisterSettings::read(folder + QStringLiteral("/kopruSetting.ini"));
}

RegisterSale demoSale()
{
    RegisterSale s;
    s.lines = {lineWith({{ColBarcode, QStringLiteral("1")}, {ColName, QStringLiteral("ELMA")},
                         {ColQuantity, QStringLiteral("2")}, {ColUnitPrice, QStringLiteral("12,50")},
                         {ColVat, QStringLiteral("1")}, {ColLineTotal, QStringLiteral("25,00")}}),
               lineWith({{ColBarcode, QStringLiteral("2")}, {ColName, QStringLiteral("SÜT | 1L")},
                         {ColQuantity, QStringLiteral("1")}, {ColUnitPrice, QStringLiteral("1.030,00")},
                         {ColVat, QStringLiteral("10")}, {ColLineTotal, QStringLiteral("1.030,00")}})};
    s.grandTotal = QStringLiteral("1.055,00");
    s.caption = QStringLiteral("KASA:0010007");
    s.cash = QStringLiteral("1.055,00"); // the sale's own fields, as the window had them
    s.card = QStringLiteral("0,00");
    return s;
}

} // namespace

// Runs the real simulator program over a local socket and drives RegisterSaleFlow through the
// widget-free Till.
class TestRegisterBridge : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the seven kopru values in the key order given in the comment. Off writes
    // zeros, an empty device and bank, and -1 as the bank index.
    void setupFiles_data()
    {
        QTest::addColumn<bool>("registerOn");
        QTest::addColumn<QStringList>("expected"); // aktif baryaz cihaz banka2 banka2index banka2tex giderp
        QTest::newRow("off") << false
                             << QStringList{QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
                                            QStringLiteral("-1"), QString(), QStringLiteral("0")};
        QTest::newRow("--yazarkasa") << true
                                     << QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                                    QStringLiteral("1001-Yazarkasa A"),
                                                    QStringLiteral("Garanti Bankası"), QStringLiteral("1"),
                                                    QStringLiteral("Garanti"), QStringLiteral("0")};
    }
    // Reads the seven keys back from kopru. It also checks the simulator's own ini: two devices,
    // three banks, and each of the three fault switches at "0".
    void setupFiles()
    {
        QFETCH(bool, registerOn);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(RegisterSetup::write(dir.path(), registerOn));
        const QString ini = dir.filePath(QStringLiteral("kopruSetting.ini"));
        QStringList got;
        for (const char* key : {"aktif", "baryaz", "cihaz", "banka2", "banka2index", "banka2tex", "giderp"})
            got.append(Ini::readKey(QStringLiteral("kopru"), QString::fromLatin1(key), ini));
        QCOMPARE(got, expected);
        const QString sim = dir.filePath(QStringLiteral("kasakopru.ini"));
        QCOMPARE(Ini::readKey(QStringLiteral("kasakopru"), QStringLiteral("cihazlar"), sim),
                 QStringLiteral("1001-Yazarkasa A;1002-Yazarkasa B"));
        QCOMPARE(Ini::readKey(QStringLiteral("kasakopru"), QStringLiteral("bankalar"), sim).split(u';').size(), 3);
        for (const char* key : {"kayipcihaz", "bekleyenfis", "sessiz"})
            QCOMPARE(Ini::readKey(QStringLiteral("kasakopru"), QString::fromLatin1(key), sim), QStringLiteral("0"));
    }

    // The name depends only on the folder's path, not on how it is written: "/./" at the end gives
    // the same name. Two folders give two names.
    void socketNameFollowsTheFolder()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        QCOMPARE(RegisterBridge::socketName(a.path()), RegisterBridge::socketName(a.path() + QStringLiteral("/./")));
        QVERIFY(RegisterBridge::socketName(a.path()) != RegisterBridge::socketName(b.path()));
    }

    // The socket lives in the user's private runtime folder, never under a
    // name in /tmp that another user could take first; a folder of wider
    // rights is not used. Only a peer of this user is believed.
    void socketIsPrivate()
    {
        // XDG_RUNTIME_DIR is pointed at a temporary folder, and the socket must lie under it with
        // a "kasakopru-" prefix. Once that folder is opened to everyone, socketName must pick
        // another place. That place must be non-empty, and its parent must have no group or other
        // rights.
        QTemporaryDir folder, runtime;
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QVERIFY(RegisterBridge::socketName(folder.path()).startsWith(runtime.path() + QStringLiteral("/kasakopru-")));
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString open = RegisterBridge::socketName(folder.path());
        QVERIFY2(!open.startsWith(runtime.path()), qPrintable(open));
        QVERIFY(!open.isEmpty());
        QCOMPARE(QFileInfo(QFileInfo(open).path()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                                                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup),
                 QFileDevice::Permissions());
        if (saved.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);

        // socketpair gives two connected local sockets. peerRunsAs must accept this process's own
        // user id and refuse any other. After both ends are closed it must refuse even the right
        // user, since the descriptor no longer names a socket.
        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QVERIFY(peerRunsAs(pair[0], currentUserId()));
        QVERIFY(!peerRunsAs(pair[0], currentUserId() + 1));
        ::close(pair[0]);
        ::close(pair[1]);
        QVERIFY(!peerRunsAs(pair[0], currentUserId())); // not a socket any more
    }

    // The simulator ends when the till that owns it goes: its socket goes with it.
    void simulatorRemovesItsSocket()
    {
        // The simulator is started with "--sahip", as RegisterBridge starts it. Closing its input
        // ends it, and its socket must be gone once it has exited.
        QTemporaryDir dir;
        QVERIFY(RegisterSetup::write(dir.path(), true));
        QVERIFY(QFile::copy(QStringLiteral(KASAKOPRU_BIN), RegisterBridge::programPath(dir.path())));
        QProcess simulator;
        simulator.start(RegisterBridge::programPath(dir.path()), {QStringLiteral("--sahip")});
        QVERIFY(simulator.waitForStarted());
        const QString socket = RegisterBridge::socketName(dir.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
        simulator.closeWriteChannel();
        QVERIFY(simulator.waitForFinished(10000));
        QVERIFY(!QFileInfo::exists(socket));
    }

    // The folder holds no program, so start fails. open gives up after 3 attempts and the send is
    // dropped. Within 300 ms neither opened nor closed is emitted, and close is still called on a
    // bridge that never opened.
    void missingBridgeShowsOnlyAsNoOpened()
    {
        QTemporaryDir dir;
        RegisterBridge bridge(dir.path());
        bridge.setConnectAttempts(3, 20);
        QSignalSpy opened(&bridge, &RegisterBridge::opened);
        QSignalSpy closed(&bridge, &RegisterBridge::closed);
        bridge.start(RegisterBridge::programPath(dir.path())); // not there
        bridge.open();
        bridge.send(QStringLiteral("esleme|1001|"));
        QTest::qWait(300);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(closed.count(), 0);
        bridge.close();
    }

    // On each connection the simulator first sends ten list messages: devices, then banks, then
    // departments. The pairing replies come back in the order the requests were sent, OK for 1002
    // and error for the unknown 9999.
    void startOpenSendReceive()
    {
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        RegisterBridge* bridge = startedBridge(dir->path(), this);
        QSignalSpy opened(bridge, &RegisterBridge::opened);
        QSignalSpy received(bridge, &RegisterBridge::messageReceived);
        bridge->open();
        QTRY_COMPARE(opened.count(), 1);
        // The lists come first on every new connection.
        QTRY_COMPARE(received.count(), 10);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("CihazList|1001-Yazarkasa A|"));
        QCOMPARE(received.at(3).at(0).toString(), QStringLiteral("BankaList|Ziraat Bankası|"));
        QCOMPARE(received.at(9).at(0).toString(), QStringLiteral("DepartmanList|Genel %20|"));
        received.clear();
        bridge->send(QStringLiteral("esleme|1002|"));
        bridge->send(QStringLiteral("esleme|9999|"));
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("EslemeOk|"));
        QCOMPARE(received.at(1).at(0).toString(), QStringLiteral("EslemeError|"));

        // The register settings window's own object reaches the same process.
        RegisterBridge second(dir->path());
        second.setConnectAttempts(20, 50);
        QSignalSpy secondOpened(&second, &RegisterBridge::opened);
        second.open();
        QTRY_COMPARE(secondOpened.count(), 1);
        second.close();
        delete bridge;
    }

    // Sends 602 messages back to back. The names carry Turkish letters and up to 49 'ş', so frames
    // vary in size. The log must match the sent list exactly and in order. The 14 replies are the
    // 10 lists plus 4 after the send, and 600 lines at 1,25 total 750,00.
    void manyMessagesArriveWholeAndInOrder()
    {
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        RegisterBridge* bridge = startedBridge(dir->path(), this);
        QSignalSpy opened(bridge, &RegisterBridge::opened);
        QSignalSpy received(bridge, &RegisterBridge::messageReceived);
        bridge->open();
        QTRY_COMPARE(opened.count(), 1);
        QStringList sent{QStringLiteral("satis|SatisClear|")};
        for (int i = 1; i <= 600; ++i)
            sent.append(QStringLiteral("satis|SatisEkle|%1|ÜRÜN Ğ %1 %2|20|1|0|1,25|0||").arg(i).arg(QString(i % 50, u'ş')));
        sent.append(QStringLiteral("satis|SatisGonder|"));
        for (const QString& text : sent)
            bridge->send(text);
        QTRY_VERIFY(received.count() >= 14);
        QTRY_COMPARE(logLines(dir->path()), sent);
        QStringList replies;
        for (const QList<QVariant>& r : received)
            replies.append(r.at(0).toString());
        QCOMPARE(replies.mid(10), (QStringList{QStringLiteral("FisBilgileri|TotalReceiptAmount|750,00|"),
                                               QStringLiteral("FisBilgileri|TotalReceiptPayment|0,00|"),
                                               QStringLiteral("FisBilgileri|Bakiye|750,00|"),
                                               QStringLiteral("FisBilgileri|PaymentWait|1|")}));
        delete bridge;
    }

    // Amounts from the register are in kuruş, so 1.055,00 becomes 105500. The cash and card
    // columns keep the sale's own texts whichever way the register was paid.
    void saleIsPaidOnTheRegisterAndRecorded_data()
    {
        QTest::addColumn<RegisterPayment>("payment");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::addColumn<qint64>("registerCash");
        QTest::addColumn<qint64>("registerBank3");
        // The block carries the sale's own fields; what the register took is kept apart.
        QTest::newRow("cash") << RegisterPayment::Cash << QStringLiteral("nakit") << QStringLiteral("1.055,00")
                              << QStringLiteral("0,00") << qint64(105500) << qint64(0);
        QTest::newRow("bank 3, chosen before the lines are confirmed")
            << RegisterPayment::Card3 << QStringLiteral("kredi") << QStringLiteral("1.055,00")
            << QStringLiteral("0,00") << qint64(0) << qint64(105500);
    }
    void saleIsPaidOnTheRegisterAndRecorded()
    {
        QFETCH(RegisterPayment, payment);
        QFETCH(QString, kind);
        QFETCH(QString, cash);
        QFETCH(QString, card);
        QFETCH(qint64, registerCash);
        QFETCH(qint64, registerBank3);
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        Till till(dir->path());
        // The window stays disabled from the connect until pairing completes.
        till.apply(till.flow.connectRegister(linkSettings(dir->path())));
        QVERIFY(!till.flow.view().windowEnabled);
        QTRY_VERIFY(till.flow.paired());
        QVERIFY(till.flow.view().windowEnabled);

        const RegisterSale sale = demoSale();
        // The last receipt is written to okcsonfis.tkm, the file given to the flow, before the
        // sale is sent. resentReceiptIsPaidInCashByItself shows it being sent again from there.
        QVERIFY(till.flow.lastReceipt().write(sale.lines, sale.caption, sale.grandTotal));
        till.flow.openSale(sale);
        // F5..F7 before F3: held until the register confirmed the lines.
        if (payment != RegisterPayment::Cash)
            till.flow.choosePayment(payment);
        till.apply(till.flow.sendSale());
        // Cash is chosen only after the register has confirmed the lines and the flow reports
        // paymentReady.
        if (payment == RegisterPayment::Cash) {
            QTRY_VERIFY(till.flow.paymentReady());
            till.flow.choosePayment(payment);
        }
        QTRY_COMPARE(till.records.size(), 1);
        QCOMPARE(till.records.first().paymentKind, kind);
        QCOMPARE(till.records.first().cash, cash);
        QCOMPARE(till.records.first().card, card);
        QCOMPARE(till.records.first().registerCash.kurus(), registerCash);
        // Index 2 is the third bank, the one Card3 pays to.
        QCOMPARE(till.records.first().registerBanks[2].kurus(), registerBank3);
        QVERIFY(!till.flow.view().open);
        const QStringList log = logLines(dir->path());
        QVERIFY(log.contains(QStringLiteral("satis|SatisEkle|2|SÜT / 1L|10|1|0|1.030,00|0||")));
        // Card3 goes out as bank "2" in the Kredi message. The amount loses its thousands dot in
        // both payment messages.
        QCOMPARE(log.last(), payment == RegisterPayment::Cash ? QStringLiteral("Nakit|1055,00|")
                                                               : QStringLiteral("Kredi|2|1|1055,00|1|"));
        QVERIFY(till.errors.isEmpty());
        QVERIFY(till.alerts.isEmpty());
    }

    // The till is killed after every message it hears in turn, from pairing
    // to "PaymentOk", and starts again on the same folder, against a register
    // that lives on: the receipt the register took is recorded exactly once,
    // and the register is paid for it once (its own list of paid receipts).
    void killAtEveryMessageBoundary()
    {
        // Each call starts from the journal and may record at once from a restored sale. Otherwise
        // it connects, waits for pairing and sends the sale only if the flow holds none. Then it
        // retries until something is recorded or the till dies.
        const RegisterSale sale = demoSale();
        // Sells the sale from where the journal left it; false when nothing was recorded.
        auto sell = [&sale](Till& till, const QString& folder) {
            if (const auto kept = till.flow.journal().read())
                till.apply(till.flow.restoreSentSale(*kept));
            if (!till.records.isEmpty())
                return true;
            till.apply(till.flow.connectRegister(linkSettings(folder)));
            // qWaitFor returns false on timeout. A till that dies while waiting also counts as
            // failure.
            if (!QTest::qWaitFor([&] { return till.flow.paired() || till.dead; }, 30000) || till.dead)
                return false;
            // After a restore the flow may already hold the sale. Sending it again would start a
            // second receipt.
            if (!till.flow.holdsSale()) {
                till.flow.lastReceipt().write(sale.lines, sale.caption, sale.grandTotal);
                till.apply(till.flow.openSale(sale));
                till.apply(till.flow.sendSale());
            }
            // Up to four rounds. Each round reopens a held sale whose panel is closed, sends it
            // again if the register left it open and unpaid, then waits 3 s for paymentReady. If
            // the payment is ready, it chooses cash and waits up to 5 s more for the record.
            for (int f2 = 0; f2 < 4 && till.records.isEmpty() && !till.dead; ++f2) {
                if (till.flow.phase() == RegisterPhase::Sent && !till.flow.view().open)
                    till.apply(till.flow.openSale(sale)); // F2 on the held sale
                if (till.flow.phase() == RegisterPhase::Open)
                    till.apply(till.flow.sendSale()); // the register closed it unpaid: F3
                if (QTest::qWaitFor([&] { return till.flow.paymentReady() || !till.records.isEmpty() || till.dead; }, 3000)
                    && till.records.isEmpty() && !till.dead) {
                    till.flow.choosePayment(RegisterPayment::Cash);
                    (void)QTest::qWaitFor([&] { return !till.records.isEmpty() || till.dead; }, 5000);
                }
            }
            return !till.records.isEmpty();
        };
        // A run with no kill counts the messages heard until the record. That count bounds k, so
        // every message boundary up to the record gets a kill.
        int boundaries = 0;
        {
            const auto dir = simulatorFolder();
            QVERIFY(dir);
            Till till(dir->path(), dir->filePath(QStringLiteral("okcbekleyen.json")));
            QVERIFY(sell(till, dir->path()));
            boundaries = till.received;
        }
        // Fewer than six messages would mean the sale never got past pairing, and the loop would
        // test little.
        QVERIFY(boundaries > 5);
        // Each k gets a fresh folder and simulator. The first till dies after k messages and is
        // destroyed at the end of its scope. If it recorded nothing, a second till on the same
        // journal must finish the sale.
        for (int k = 1; k <= boundaries; ++k) {
            const auto dir = simulatorFolder();
            QVERIFY(dir);
            const QString journal = dir->filePath(QStringLiteral("okcbekleyen.json"));
            int recorded = 0;
            {
                Till first(dir->path(), journal);
                first.killAfter = k;
                sell(first, dir->path());
                recorded += first.records.size();
            }
            // When k is at or past the recording message, the first till has already recorded and
            // no second run is made.
            if (recorded == 0) {
                Till again(dir->path(), journal);
                QVERIFY2(sell(again, dir->path()), qPrintable(QStringLiteral("killed after message %1: never recorded").arg(k)));
                recorded += again.records.size();
            }
            // kasakopru.odenen is the simulator's list of paid receipts, one line each. A sale
            // paid twice would leave two lines.
            QFile paid(dir->filePath(QStringLiteral("kasakopru.odenen")));
            QVERIFY(paid.open(QIODevice::ReadOnly));
            const QStringList paidLines = QString::fromUtf8(paid.readAll()).split(u'\n', Qt::SkipEmptyParts);
            const QString row = QStringLiteral("killed after message %1: ").arg(k);
            QVERIFY2(paidLines.size() == 1, qPrintable(row + QStringLiteral("the register was paid %1 times").arg(paidLines.size())));
            QVERIFY2(paidLines.first().startsWith(sale.caption + u';'), qPrintable(row + paidLines.first()));
            QVERIFY2(recorded == 1, qPrintable(row + QStringLiteral("recorded %1 times").arg(recorded)));
            // A recorded sale must leave no journal behind, or the next start would restore it
            // again.
            QVERIFY(!QFile::exists(journal));
        }
    }

    // Resending a receipt whose kind is "nakit" asks a question first. Once confirmed, the
    // register is paid in cash and the last-receipt file is removed. No new record is made, since
    // the sale was already recorded.
    void resentReceiptIsPaidInCashByItself()
    {
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        Till till(dir->path());
        till.apply(till.flow.connectRegister(linkSettings(dir->path())));
        QTRY_VERIFY(till.flow.paired());
        const RegisterSale sale = demoSale();
        QVERIFY(till.flow.lastReceipt().write(sale.lines, sale.caption, sale.grandTotal));
        QVERIFY(till.flow.lastReceipt().writePaymentKind(QStringLiteral("nakit")));
        QVERIFY(!till.flow.resendLastReceipt().question.isEmpty()); // asked first; "EVET":
        till.apply(till.flow.confirmResend());
        QTRY_VERIFY(!QFile::exists(dir->filePath(QStringLiteral("okcsonfis.tkm"))));
        QVERIFY(till.records.isEmpty());
        QCOMPARE(logLines(dir->path()).last(), QStringLiteral("Nakit|1055,00|"));
    }

    // With bekleyenfis at 1, the simulator reports a pending receipt, and the flow opens the panel
    // with one payment. Payment 0 is cancelled as "Odemeiptal|1|", numbered from 1, followed by
    // "fisiptal|". The first logged message is skipped.
    void unfinishedReceiptIsCancelled()
    {
        const auto dir = simulatorFolder({{"bekleyenfis", "1"}});
        QVERIFY(dir);
        Till till(dir->path());
        till.apply(till.flow.connectRegister(linkSettings(dir->path())));
        QTRY_VERIFY(till.flow.view().open);
        QTRY_COMPARE(till.flow.view().payments.size(), 1);
        till.apply(till.flow.cancelPayment(0));
        QTRY_VERIFY(!till.flow.view().open);
        // The panel closes as the cancel is sent; the register logs it on receipt.
        QTRY_COMPARE(logLines(dir->path()).mid(1),
                 (QStringList{QStringLiteral("Odemeiptal|1|"), QStringLiteral("fisiptal|")}));
    }

    // With kayipcihaz at 1, the register reports it is lost. The till must stay unpaired with the
    // window usable, and must show no error box.
    void lostRegister()
    {
        const auto dir = simulatorFolder({{"kayipcihaz", "1"}});
        QVERIFY(dir);
        Till till(dir->path());
        till.apply(till.flow.connectRegister(linkSettings(dir->path())));
        // Said in the pairing status, no box.
        QTRY_COMPARE(till.flow.view().pairingText, QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        QVERIFY(till.errors.isEmpty());
        QVERIFY(till.flow.view().windowEnabled);
        QVERIFY(!till.flow.paired());
    }

    // With sessiz at 1, the simulator never answers pairing. The window stays disabled with an
    // unlock pending until unlockWindow is called. The log holds only the pairing request for
    // device 1001 from the settings.
    void silentRegisterLeavesTheWindowToTheUnlock()
    {
        const auto dir = simulatorFolder({{"sessiz", "1"}});
        QVERIFY(dir);
        Till till(dir->path());
        QSignalSpy opened(till.bridge, &RegisterBridge::opened);
        till.apply(till.flow.connectRegister(linkSettings(dir->path())));
        QTRY_COMPARE(opened.count(), 1);
        QTest::qWait(200);
        QVERIFY(!till.flow.view().windowEnabled);
        QVERIFY(till.flow.unlockPending());
        till.flow.unlockWindow();
        QVERIFY(till.flow.view().windowEnabled);
        QVERIFY(!till.flow.paired());
        QTRY_COMPARE(logLines(dir->path()), QStringList{QStringLiteral("esleme|1001|")});
    }

    // Started directly with the 300 ms idle time. It must still be running after 500 ms because a
    // client is connected, and it must exit normally once that client closes.
    void simulatorEndsAfterItsLastClient()
    {
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        QProcess simulator;
        simulator.start(RegisterBridge::programPath(dir->path()), kQuickIdle);
        QVERIFY(simulator.waitForStarted());
        RegisterBridge bridge(dir->path());
        bridge.setConnectAttempts(100, 50);
        QSignalSpy opened(&bridge, &RegisterBridge::opened);
        bridge.open();
        QTRY_COMPARE(opened.count(), 1);
        QTest::qWait(500); // more than the idle time: a client is still there
        QCOMPARE(simulator.state(), QProcess::Running);
        bridge.close();
        QTRY_COMPARE(simulator.state(), QProcess::NotRunning);
        QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
    }

    // Waits 200 ms to show the process stays up with its input open. Only closing the input ends
    // it.
    void simulatorEndsWithTheProgramThatStartedIt()
    {
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        QProcess simulator;
        // As RegisterBridge starts it; its input closing is the till ending.
        simulator.start(RegisterBridge::programPath(dir->path()), QStringList{QStringLiteral("--sahip")});
        QVERIFY(simulator.waitForStarted());
        QTest::qWait(200);
        QCOMPARE(simulator.state(), QProcess::Running);
        simulator.closeWriteChannel();
        QTRY_COMPARE(simulator.state(), QProcess::NotRunning);
    }

    // Deleting the bridge that started the process ends the process. A probe that starts nothing
    // then fails to open. A bridge whose process later exits after 800 ms idle must start it again
    // on its next open, which makes opened count 2.
    void destroyedBridgeEndsItsProcessAndOpenStartsItAgain()
    {
        const auto dir = simulatorFolder();
        QVERIFY(dir);
        {
            RegisterBridge* bridge = startedBridge(dir->path(), nullptr);
            QSignalSpy opened(bridge, &RegisterBridge::opened);
            bridge->open();
            QTRY_COMPARE(opened.count(), 1);
            delete bridge;
        }
        RegisterBridge probe(dir->path());
        probe.setConnectAttempts(3, 20);
        QSignalSpy probeOpened(&probe, &RegisterBridge::opened);
        probe.open();
        QTest::qWait(300);
        QCOMPARE(probeOpened.count(), 0);

        // A bridge whose process ended with its last client starts it again on open().
        RegisterBridge* bridge = startedBridge(dir->path(), this);
        QSignalSpy opened(bridge, &RegisterBridge::opened);
        QSignalSpy closed(bridge, &RegisterBridge::closed);
        bridge->open();
        QTRY_COMPARE(opened.count(), 1);
        bridge->close();
        QTRY_COMPARE(closed.count(), 1);
        QTest::qWait(800); // the simulator's idle time passes
        bridge->open();
        QTRY_COMPARE(opened.count(), 2);
        delete bridge;
    }
};

QTEST_GUILESS_MAIN(TestRegisterBridge)
#include "test_register_bridge.moc"
