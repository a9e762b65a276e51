// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_window.h"
#include "folder_setup.h"
#include "service_process.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "support/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The window's status and message texts, compared character for character.
const QString kConnected = QStringLiteral("Bağlantı Sağlandı...");
const QString kNotConnected = QStringLiteral("Bağlantı Sağlanamadı...");
const QString kNoAmount = QStringLiteral("Tutar Girişi Yapılmamış.");
const QString kNoReply = QStringLiteral("Kayıt Yapılamadı.internet Bağlantısında Sorun Olabilir...");
const QString kMayHaveArrived = QStringLiteral("Kasa defterinden yanıt gelmedi. Kayıt kasa defterine ulaşmış olabilir: "
                                               "yeniden girmeden önce kasa defterinden kontrol ediniz.");

// The entries the service stored, without their arrival times.
QList<QByteArray> storedEntries(const QString& path)
{
    // Unlike the service test's reader, this one does not check arrival times, and a missing file
    // simply gives no entries, which tests use to mean nothing was stored.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> entries;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.isEmpty())
            entries.append(line.mid(line.indexOf('\t') + 1).chopped(1));
    }
    return entries;
}

// Types text the way a keyboard does, letter by letter, Turkish letters included.
void typeText(QWidget* target, const QString& text)
{
    // Each character goes as its own key event carrying only text, so it passes through whatever
    // key handling the field has, unlike setText.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestCashBookWindow : public QObject {
    Q_OBJECT
private:
    // Both are recreated per test function: the folder in init, the service when a test starts
    // one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ServiceProcess> m_service;
    // QPointer reads null if the window is deleted elsewhere, and deleting a null pointer in
    // cleanup does nothing when no window was opened.
    QPointer<CashBookWindow> m_window;
    // Every message the window asked to show, recorded by the handler installed in initTestCase.
    QList<MessageRequest> m_asked;

    QString logPath() const { return m_dir->filePath(QStringLiteral("kasadefteri.txt")); }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const MessageRequest& r : m_asked)
            texts.append(r.text);
        return texts;
    }

    template <typename T = QLineEdit>
    T* field(const char* name) const
    {
        // A missing widget aborts the whole test program instead of failing one function.
        T* w = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no field %s", name);
        return w;
    }
    QString status() const { return field<QLabel>("durum")->text(); }
    QPushButton* saveButton() const { return field<QPushButton>("kaydet"); }

    void startService(const QStringList& flags = {})
    {
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY(m_service->start(logPath(), flags));
    }

    void openWindow(const QString& address, quint16 port, int replyWaitMs = 5000, int connectCheckMs = 200)
    {
        // The window works on the program folder prepared in init; the settings are address, port,
        // connect-check time and reply wait, in that order.
        m_window = new CashBookWindow(ProgramFolder(m_dir->path()), {address, port, connectCheckMs, replyWaitMs});
        m_window->show();
        m_window->activateWindow();
        // Key clicks are sent only after the window is active, so they reach it.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void openConnected(int replyWaitMs = 5000)
    {
        openWindow(QStringLiteral("127.0.0.1"), m_service->port(), replyWaitMs);
        // The connection comes up asynchronously, and the save button is only enabled once it is
        // up.
        QTRY_COMPARE(status(), kConnected);
        QVERIFY(saveButton()->isEnabled());
    }

    // Focuses an amount field, waits for its text to be selected and types over it.
    void typeAmount(const char* name, const QString& text)
    {
        QLineEdit* box = field(name);
        // Focusing a field that already has focus would not select its text again, so focus is
        // moved to the note first.
        if (box->hasFocus())
            field("Text5")->setFocus(); // the selection comes with the focus
        box->setFocus();
        // The selection may only appear after the focus event is handled; once all text is
        // selected, typing replaces it.
        QTRY_COMPARE(box->selectedText(), box->text());
        typeText(box, text);
    }

    void pressF2() { QTest::keyClick(focusIn(m_window), Qt::Key_F2); }

    void verifyClosed(QDialog::DialogCode result)
    {
        // The window hides when it finishes, and its dialog result tells accept from reject.
        QTRY_VERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(result));
    }

private slots:
    void initTestCase()
    {
        // A fixed clock makes the time and date fields of each stored entry predictable.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30, 5)); });
        // Each message is recorded instead of being shown, so no dialog blocks the test.
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r);
            return true;
        });
    }

    void init()
    {
        m_asked.clear();
        // A fresh folder per function, set up with a fixed today so its contents do not depend on
        // the real date.
        m_dir = std::make_unique<QTemporaryDir>();
        SetupOptions options;
        options.today = QDate(2026, 12, 11);
        QString error;
        QVERIFY2(setupProgramFolder(m_dir->path(), options, &error), qPrintable(error));
    }

    void cleanup()
    {
        // The window goes before the service, so it is not left talking to a stopped process.
        delete m_window;
        m_service.reset();
    }

    void opensWithItsStartValues()
    {
        startService();
        openWindow(QStringLiteral("127.0.0.1"), m_service->port());
        QCOMPARE(m_window->objectName(), QStringLiteral("kasadefter"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Kasa Defteri"));
        QCOMPARE(field<QLabel>("baslik")->text(), QStringLiteral("KASA DEFTERİ"));
        QCOMPARE(status(), QStringLiteral("Bağlantı Kuruluyor..."));
        QCOMPARE(saveButton()->text(), QStringLiteral("KAYDET [F2]"));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(field<QPushButton>("kapat")->text(), QStringLiteral("KAPAT [ESC]"));

        // Each caption must be a label whose buddy is the named field; amounts start at "0,00" and
        // the note starts empty.
        const QList<std::pair<QString, QString>> captions{
            {"KASA NAKİT", "Text1"}, {"KREDİ KARTI", "Text2"}, {"İADE NAKİT ÖDEME", "Text3"},
            {"DİĞER ÖDEME", "Text4"}, {"AÇIKLAMA", "Text5"}};
        for (const auto& [caption, name] : captions) {
            QLabel* label = nullptr;
            for (QLabel* l : m_window->findChildren<QLabel*>())
                if (l->text() == caption)
                    label = l;
            QVERIFY2(label && label->buddy(), qPrintable(caption));
            QCOMPARE(label->buddy()->objectName(), name);
            QCOMPARE(qobject_cast<QLineEdit*>(label->buddy())->text(),
                     name == QLatin1String("Text5") ? QString() : QStringLiteral("0,00"));
        }

        QTRY_COMPARE(status(), kConnected);
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(m_asked.isEmpty());
    }

    void amountFieldsTakeDigitsAndCommasOnly()
    {
        startService();
        openConnected();
        // Letters, dots, minus signs and spaces are dropped while typing, so only "12,5" remains.
        typeAmount("Text1", QStringLiteral("a1.2-,5 b"));
        QCOMPARE(field("Text1")->text(), QStringLiteral("12,5"));
        // Return neither changes the text nor closes the window.
        QTest::keyClick(field("Text1"), Qt::Key_Return);
        QCOMPARE(field("Text1")->text(), QStringLiteral("12,5"));
        QVERIFY(m_window->isVisible());
        // Emptied, it becomes "0".
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(field("Text1"), Qt::Key_Backspace);
        QCOMPARE(field("Text1")->text(), QStringLiteral("0"));
        // A click into a field selects all of it.
        QLineEdit* card = field("Text2");
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(5, card->height() / 2));
        QTRY_COMPARE(card->selectedText(), QStringLiteral("0,00"));
        // The note takes any letter.
        field("Text5")->setFocus();
        typeText(field("Text5"), QStringLiteral("a.b,1"));
        QCOMPARE(field("Text5")->text(), QStringLiteral("a.b,1"));
    }

    void entryArrivesByteForByte_data()
    {
        // An amount left untouched keeps its "0,00" and goes out in that form. The third field of
        // each entry is not typed by the test.
        QTest::addColumn<QStringList>("typed"); // Text1..Text5; an empty amount is left untouched
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("turkish note")
            << QStringList{"150,75", "", "12,5", "", QString::fromUtf8("Şoför İğneci ıçüö")}
            << QByteArray("100<123>10:30:05<123>100.01.001<123>11.12.2026<123>150,75<123>0,00<123>12,5<123>0,00<123>"
                          "\xDE" "of\xF6r \xDD\xF0neci \xFD\xE7\xFC\xF6");
        QTest::newRow("empty note")
            << QStringList{"", "1", "", "", ""}
            << QByteArray("100<123>10:30:05<123>100.01.001<123>11.12.2026<123>0,00<123>1<123>0,00<123>0,00<123>");
        QTest::newRow("note holding the separator")
            << QStringList{"", "", "", "2000", "a<123>b"}
            << QByteArray("100<123>10:30:05<123>100.01.001<123>11.12.2026<123>0,00<123>0,00<123>0,00<123>2000<123>a<123>b");
    }

    void entryArrivesByteForByte()
    {
        QFETCH(QStringList, typed);
        QFETCH(QByteArray, stored);
        startService();
        openConnected();
        for (int i = 0; i < 4; ++i) {
            if (!typed.at(i).isEmpty())
                typeAmount(qPrintable(QStringLiteral("Text%1").arg(i + 1)), typed.at(i));
        }
        field("Text5")->setFocus();
        typeText(field("Text5"), typed.at(4));
        pressF2();
        // The confirmation closes the window as accepted, with no message.
        verifyClosed(QDialog::Accepted);
        QCOMPARE(askedTexts(), QStringList());
        QCOMPARE(storedEntries(logPath()), QList<QByteArray>{stored});
    }

    void replyInTwoPiecesIsTaken()
    {
        startService({QStringLiteral("--parcali")});
        openConnected();
        typeAmount("Text1", QStringLiteral("10"));
        // Clicking the button saves just as F2 does.
        saveButton()->click();
        verifyClosed(QDialog::Accepted);
        QCOMPARE(askedTexts(), QStringList());
        QCOMPARE(storedEntries(logPath()).size(), 1);
    }

    // Silence may hide a stored entry, so the cashier is told to check; a
    // service that says no did not store it.
    void noConfirmationClosesAfterTheWait_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("told");
        QTest::newRow("silent service") << QStringList{"--sessiz"} << kMayHaveArrived;
        QTest::newRow("refusing service") << QStringList{"--reddet"} << kNoReply;
    }

    void noConfirmationClosesAfterTheWait()
    {
        QFETCH(QStringList, flags);
        QFETCH(QString, told);
        startService(flags);
        // A 600 ms reply wait keeps this function short.
        openConnected(600);
        typeAmount("Text1", QStringLiteral("10"));
        pressF2();
        // While the reply is awaited, the button is disabled and the window stays open.
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(m_window->isVisible());
        verifyClosed(QDialog::Rejected);
        // The two outcomes give different messages: silence may hide a stored entry, while a
        // refusal means nothing was stored.
        QCOMPARE(askedTexts(), QStringList{told});
        QCOMPARE(m_asked.first().title, MsgTitle::Dikkat);
        QCOMPARE(m_asked.first().icon, MsgIcon::Error);
        QCOMPARE(m_asked.first().buttons, MsgButtons::Ok);
    }

    void secondSaveWhileWaitingSendsNothing()
    {
        // A service that reads everything and never answers.
        QTcpServer server;
        // No ServiceProcess here: a bare server on a free port stands in for the cash book.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray received;
        QTcpSocket* peer = nullptr;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [&] { received += peer->readAll(); });
        });
        openWindow(QStringLiteral("127.0.0.1"), server.serverPort(), 800);
        QTRY_COMPARE(status(), kConnected);
        typeAmount("Text1", QStringLiteral("10"));
        pressF2();
        // The second F2 comes while the first entry still waits for its reply.
        pressF2();
        verifyClosed(QDialog::Rejected);
        QCOMPARE(askedTexts(), QStringList{kMayHaveArrived});
        // Every entry begins with "100<123>", so a count of one proves the second F2 sent nothing.
        QCOMPARE(received.count("100<123>"), 1);
    }

    // Esc or the close button while the entry waits for its reply: the window
    // stays and says so, and closes with the reply as if nothing was pressed.
    void closingWaitsForTheReply_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("reply comes") << QStringList{"--parcali"} << int(QDialog::Accepted) << QStringList{};
        QTest::newRow("no reply") << QStringList{"--sessiz"} << int(QDialog::Rejected) << QStringList{kMayHaveArrived};
    }
    void closingWaitsForTheReply()
    {
        QFETCH(QStringList, flags);
        QFETCH(int, result);
        QFETCH(QStringList, told);
        // A service that answers after a while: the window is still waiting when Esc comes.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket* peer = nullptr;
        // The row's flag only picks how this fake server behaves; no service process is started.
        const bool answers = flags.first() != QLatin1String("--sessiz");
        connect(&server, &QTcpServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [&] {
                peer->readAll();
                if (answers)
                    QTimer::singleShot(500, peer, [&] { peer->write("kayityapildi"); });
            });
        });
        openWindow(QStringLiteral("127.0.0.1"), server.serverPort(), 1500);
        QTRY_COMPARE(status(), kConnected);
        typeAmount("Text1", QStringLiteral("10"));
        pressF2();
        // Esc, the close button and close() are each tried during the wait, and the window must
        // still be visible afterwards.
        QTest::keyClick(focusIn(m_window), Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        QVERIFY(status().contains(QStringLiteral("yanıt bekleniyor")));
        field<QPushButton>("kapat")->click();
        m_window->close();
        QVERIFY(m_window->isVisible());
        // The window closes only according to the reply: accepted on confirmation, rejected after
        // the wait runs out with no answer.
        verifyClosed(QDialog::DialogCode(result));
        QCOMPARE(askedTexts(), told);
    }

    void amountsBelowOneAreRefused_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("all 0,50") << QStringList{"0,50", "0,50", "0,50", "0,50"};
        // Empty strings mean the start values are left untouched.
        QTest::newRow("start values") << QStringList{"", "", "", ""};
        QTest::newRow("0,99") << QStringList{"0,99", "", "", ""};
    }

    void amountsBelowOneAreRefused()
    {
        QFETCH(QStringList, amounts);
        startService();
        openConnected();
        for (int i = 0; i < 4; ++i) {
            if (!amounts.at(i).isEmpty())
                typeAmount(qPrintable(QStringLiteral("Text%1").arg(i + 1)), amounts.at(i));
        }
        pressF2();
        // The refusal leaves the window open and the connection status unchanged.
        QCOMPARE(askedTexts(), QStringList{kNoAmount});
        QVERIFY(m_window->isVisible());
        QCOMPARE(status(), kConnected);
        // One amount of 1 or more is enough; only this entry reaches the service.
        typeAmount("Text4", QStringLiteral("1"));
        pressF2();
        verifyClosed(QDialog::Accepted);
        const QList<QByteArray> stored = storedEntries(logPath());
        QCOMPARE(stored.size(), 1);
        // The fourth amount comes just before the empty note, so the entry ends in "<123>1<123>".
        QVERIFY(stored.first().endsWith("<123>1<123>"));
    }

    // The key filter passes a paste: the amount is checked again on F2,
    // and nothing goes to the service until it is right.
    void amountsOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative") << "-5000"
                                  << "KASA NAKİT tutarı 0 ile 999.999.999,99 arasında olmalıdır: -5000";
        QTest::newRow("26 digits") << "12345678901234567890123456"
                                   << "KASA NAKİT tutarı 0 ile 999.999.999,99 arasında olmalıdır: "
                                      "12345678901234567890123456";
    }
    void amountsOutOfRangeAreRefused()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        startService();
        openConnected();
        QLineEdit* cash = field("Text1");
        cash->setFocus();
        QTRY_COMPARE(cash->selectedText(), cash->text());
        QApplication::clipboard()->setText(pasted);
        // Shift+Insert pastes the text whole, getting past the filter that typing goes through.
        QTest::keyClick(cash, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(cash->text(), pasted);
        pressF2();
        QCOMPARE(askedTexts(), QStringList{message});
        QVERIFY(m_window->isVisible());
        // The button stays enabled, so nothing was sent and a corrected amount can still be saved.
        QVERIFY(saveButton()->isEnabled());
        typeAmount("Text1", QStringLiteral("5"));
        pressF2();
        verifyClosed(QDialog::Accepted);
        const QList<QByteArray> stored = storedEntries(logPath());
        QCOMPARE(stored.size(), 1);
        // The corrected "5" is followed by the untouched card amount.
        QVERIFY(stored.first().contains("<123>5<123>0,00<123>"));
    }

    // Without the service the window says which address did not answer,
    // in the message and in its status line, and stays until Esc.
    void noConnectionNamesTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("nothingListens");
        QTest::addColumn<QString>("reason");
        // An empty address gives its own reason, with no port in it.
        QTest::newRow("empty address") << QString() << false << "Kasa defteri adresi ayarlarda girilmemiş.";
        QTest::newRow("not an address") << "999.999.1.1" << false
                                        << "999.999.1.1 adresindeki kasa defteri (port 3355) yanıt vermedi.";
        QTest::newRow("two dots") << "127..1" << false << "127..1 adresindeki kasa defteri (port 3355) yanıt vermedi.";
        // %1 is filled in at run time with the free port chosen for the row.
        QTest::newRow("nothing listening") << "127.0.0.1" << true << "127.0.0.1 adresindeki kasa defteri (port %1) yanıt vermedi.";
    }

    void noConnectionNamesTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, nothingListens);
        QFETCH(QString, reason);
        const quint16 port = nothingListens ? closedPort() : CashBook::kPort;
        if (nothingListens)
            reason = reason.arg(port);
        // A 300 ms connect check makes the failure show up quickly.
        openWindow(address, port, 5000, 300);
        // Right after opening, before the check ends, the status still reads "connecting".
        QCOMPARE(status(), QStringLiteral("Bağlantı Kuruluyor..."));
        // The message puts the reason on a new line, while the status line below joins it with a
        // space.
        QTRY_COMPARE(askedTexts(), QStringList{QString(kNotConnected + u'\n' + reason)});
        QCOMPARE(status(), QString(kNotConnected + u' ' + reason));
        QVERIFY(m_window->isVisible());
        QVERIFY(!saveButton()->isEnabled());
        QTest::keyClick(focusIn(m_window), Qt::Key_Escape);
        verifyClosed(QDialog::Rejected);
    }

    void twoCommasKeepTheWindowOpen()
    {
        startService();
        openConnected();
        // Although the service is up, an amount that does not parse brings up the not-connected
        // message and status.
        typeAmount("Text1", QStringLiteral("1,,5"));
        pressF2();
        QCOMPARE(askedTexts(), QStringList{kNotConnected});
        QCOMPARE(status(), kNotConnected);
        QVERIFY(m_window->isVisible());
        // Put right, the same window still sends.
        typeAmount("Text1", QStringLiteral("1,5"));
        pressF2();
        verifyClosed(QDialog::Accepted);
        QCOMPARE(storedEntries(logPath()).size(), 1);
        QVERIFY(storedEntries(logPath()).first().contains("<123>1,5<123>"));
    }

    void saveBeforeTheConnectionIsUp()
    {
        // With a 60 s connect check, the check is still running when F2 comes.
        openWindow(QStringLiteral("127.0.0.1"), closedPort(), 5000, 60000);
        typeAmount("Text1", QStringLiteral("10"));
        pressF2(); // works while the button is still disabled
        QCOMPARE(askedTexts(), QStringList{kNotConnected});
        QCOMPARE(status(), kNotConnected);
        QVERIFY(m_window->isVisible());
        QTest::keyClick(focusIn(m_window), Qt::Key_Escape);
        verifyClosed(QDialog::Rejected);
        // Only one message was asked for in the whole run.
        QCOMPARE(m_asked.size(), 1);
    }

    void closingDropsTheConnection_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Esc") << false;
        QTest::newRow("KAPAT [ESC]") << true;
    }

    void closingDropsTheConnection()
    {
        QFETCH(bool, byButton);
        startService();
        openConnected();
        if (byButton)
            field<QPushButton>("kapat")->click();
        else
            QTest::keyClick(focusIn(m_window), Qt::Key_Escape);
        verifyClosed(QDialog::Rejected);
        // The service reports when the connection leaves; the report arrives asynchronously, hence
        // the polling.
        QTRY_VERIFY(m_service->output().contains(QStringLiteral("ayrıldı")));
        QVERIFY(m_asked.isEmpty());
        QVERIFY(storedEntries(logPath()).isEmpty());
    }

    void runOpensTheWindowModally()
    {
        bool seen = false;
        // The callback is handed the modal widget named kasadefter and presses Esc in it; seen
        // being set after run returns shows the window was opened.
        whenModal(QStringLiteral("kasadefter"), [&seen](QWidget* modal) {
            seen = true;
            QTest::keyClick(focusIn(modal), Qt::Key_Escape);
        });
        CashBookWindow::run(ProgramFolder(m_dir->path()), QString(), nullptr);
        QVERIFY(seen);
    }
};

// The window needs a full application object with widget support.
QTEST_MAIN(TestCashBookWindow)
#include "test_cash_book_window.moc"
