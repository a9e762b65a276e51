// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sales_window.h"
#include "app/tray_window.h"
#include "config/localdb.h"
#include "config/settings_events.h"
#include "folder_setup.h"
#include "shell/connection_window.h"
#include "shell/host_connection.h"
#include "shell/message.h"
#include "support/host_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// When the till reaches for the host: at start in the background when a
// server is set, never with an empty one, and the connection window only
// after a failed attempt.
class TestHostStart : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of every message request the handler caught since the last init. A test that expects
    // no message compares it with empty.
    QStringList m_asked;

    // Lays out a fresh program folder with the demo host option, then writes server into row id
    // '1' of the server table. A null QString skips the write and keeps the server as laid out
    // (see theDemoHostIsReachedAtStart). An empty but non-null string such as
    // QString::fromLatin1("") does write, and leaves the row with no server.
    ProgramFolder layOut(const QString& server)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetupOptions options;
        options.overwrite = true;
        options.demoHost = true;
        // QVERIFY2 leaves its function with a bare return. That cannot compile in a function
        // returning ProgramFolder, so it runs inside a void lambda. On failure the lambda returns,
        // layOut still goes on, and QTest has already recorded the failure.
        [&] {
            QString error;
            QVERIFY2(setupProgramFolder(m_dir->path(), options, &error), qPrintable(error));
        }();
        const ProgramFolder folder(m_dir->path());
        // isNull, not isEmpty: only a null string means "keep what setup wrote".
        if (!server.isNull())
            LocalDb(folder.dataDbs()).run(QStringLiteral("update server set server=? where id='1'"), {server});
        return folder;
    }

private slots:
    // Installed once for the whole run. Every message request is caught here: its text goes into
    // m_asked and true is returned to the caller.
    void initTestCase()
    {
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text);
            return true;
        });
    }
    // Runs before each test function and each data row, so m_asked holds only that run's messages.
    void init() { m_asked.clear(); }

    // An empty server must not even start an attempt. The 100 ms wait lets queued events run, so a
    // late connection window or message would show before the checks.
    void anEmptyServerIsNeverTried()
    {
        TrayWindow tray(layOut(QString::fromLatin1("")));
        tray.startHostConnection();
        QVERIFY(!tray.host()->isConnecting());
        // qWait processes events while it waits.
        QTest::qWait(100);
        QVERIFY(!tray.connectionWindow());
        QVERIFY(m_asked.isEmpty());
    }

    // Triggers the tray menu's "ayr" action, then searches the top-level widgets for a visible one
    // named "login". It must not be modal, and it is closed so it does not stay open for later
    // tests.
    void trayAyarlarOpensTheLogin()
    {
        TrayWindow tray(layOut(QString::fromLatin1("")));
        tray.menu()->findChild<QAction*>(QStringLiteral("ayr"))->trigger();
        QWidget* login = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("login") && w->isVisible())
                login = w;
        }
        QVERIFY(login);
        QVERIFY(!login->isModal());
        login->close();
    }

    void theDemoHostIsReachedAtStart()
    {
        // A null server keeps the demo host, which needs the SQLite3 ODBC driver.
        if (!odbcDriverRegistered(QStringLiteral("SQLite3")))
            QSKIP("The SQLite3 ODBC driver is not registered (odbcinst -q -d); scripts/install-deps.sh installs libsqliteodbc.");
        TrayWindow tray(layOut(QString()));
        tray.startHostConnection();
        // The attempt runs in the background; up to 20 s is allowed for it to end.
        QTRY_VERIFY_WITH_TIMEOUT(!tray.host()->isConnecting(), 20000);
        QVERIFY(tray.host()->masterOpen() && tray.host()->companyOpen());
        // The demo host's VAT table is expected to hold exactly 4 rows once the company is open.
        QCOMPARE(tray.host()->vatTable().size(), 4);
        QVERIFY(!tray.connectionWindow());
        QVERIFY(tray.menu()->findChild<QAction*>(QStringLiteral("stftr"))->isEnabled());
        QVERIFY(m_asked.isEmpty());
    }

    // A host that was not reached at start is reached once the settings are
    // saved with a working server; the status bar follows, and the failure
    // at start was shown once.
    void savingHostSettingsConnects_data()
    {
        QTest::addColumn<QString>("atStart");
        QTest::addColumn<bool>("failureShown");
        // An empty start server shows no connection window; a server whose database path does not
        // exist fails and shows one.
        QTest::newRow("no server") << "" << false;
        QTest::newRow("a wrong server") << "Driver=SQLite3;Database=/yok/kasapro/{DB}.db" << true;
    }
    void savingHostSettingsConnects()
    {
        QFETCH(QString, atStart);
        QFETCH(bool, failureShown);
        if (!odbcDriverRegistered(QStringLiteral("SQLite3")))
            QSKIP("The SQLite3 ODBC driver is not registered (odbcinst -q -d); scripts/install-deps.sh installs libsqliteodbc.");
        // The folder is kept so the server row can be rewritten later in the test.
        const ProgramFolder folder = layOut(atStart);
        TrayWindow tray(folder);
        SalesWindow* sales = tray.showSalesWindow();
        auto* status = sales->findChild<QLabel*>(QStringLiteral("sunucu"));
        QVERIFY(status);
        tray.startHostConnection();
        QTRY_VERIFY_WITH_TIMEOUT(!tray.host()->isConnecting(), 20000);
        QVERIFY(!tray.host()->companyOpen());
        // The "sunucu" label tells "not defined" for an empty server apart from "no connection"
        // for one that failed.
        QCOMPARE(status->text(), atStart.isEmpty() ? QStringLiteral("Sunucu: tanımlı değil") : QStringLiteral("Sunucu: bağlantı yok"));
        QCOMPARE(bool(tray.connectionWindow()), failureShown);
        // Closed so that only the reconnection below can change the state.
        if (tray.connectionWindow())
            tray.connectionWindow()->close();

        // The new server is written first and notifySaved comes after it, so the tray that
        // reconnects on the event reads the working server.
        LocalDb(folder.dataDbs()).run(QStringLiteral("update server set server=? where id='1'"), {demoHostServer(m_dir->path())});
        SettingsEvents::instance()->notifySaved();
        QTRY_VERIFY_WITH_TIMEOUT(tray.host()->companyOpen(), 20000);
        QTRY_COMPARE(status->text(), QStringLiteral("Sunucu: bağlı"));
        // On failure, the caught messages are printed one per line.
        QVERIFY2(m_asked.isEmpty(), qPrintable(m_asked.join(u'\n')));
        sales->close();
    }

    // The connection window opens by itself after a failed start: the sales
    // window keeps the keyboard, and a barcode the window system delivered to
    // the new window while it came up still rings the product up.
    void theConnectionWindowNeverTakesAScan()
    {
        // A server string whose driver the attempt cannot use, so the start attempt fails and the
        // connection window opens.
        TrayWindow tray(layOut(QStringLiteral("Driver=YokBoyleBirSurucu;Database=x")));
        SalesWindow* sales = tray.showSalesWindow();
        QVERIFY(QTest::qWaitForWindowActive(sales));
        auto* box = sales->findChild<QLineEdit*>(QStringLiteral("srvadi"));
        // The barcode box "srvadi" must hold focus before the attempt starts, so the checks after
        // it show that focus never moved.
        QTRY_COMPARE(QApplication::focusWidget(), box);
        tray.startHostConnection();
        QTRY_VERIFY_WITH_TIMEOUT(tray.connectionWindow() && tray.connectionWindow()->isVisible(), 20000);
        ConnectionWindow* window = tray.connectionWindow();
        QTRY_VERIFY(sales->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), box);
        // The keys go to the connection window (its focus widget, or the window itself), yet the
        // sale gains one line. The window passes a scan on to the sale.
        QTest::keyClicks(window->focusWidget() ? window->focusWidget() : window, QStringLiteral("8690000000017"));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Return);
        QCOMPARE(sales->sale(0)->rowCount(), 1);
        QVERIFY(window->isVisible());
        // Beside the sale, never on its lines.
        auto* list = sales->findChild<QTableView*>(QStringLiteral("l1"));
        // The sale list's rectangle in global coordinates; the connection window's frame must not
        // overlap it. On failure the window's position and size are printed.
        const QRect lines(list->mapToGlobal(QPoint(0, 0)), list->size());
        QVERIFY2(!window->frameGeometry().intersects(lines),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height())));
        // A click makes it the cashier's own window.
        auto* connectButton = window->findChild<QPushButton*>(QStringLiteral("bagla"));
        // The button stays off while an attempt runs, so the test waits for it before clicking.
        // The click's failure then arrives as a message.
        QTRY_VERIFY(connectButton->isEnabled());
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_asked.isEmpty(), 20000);
        // Its closing key works from the sales window, which keeps the keys.
        QTRY_VERIFY(connectButton->isEnabled());
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("kapat"))->text(), QStringLiteral("Kapat [Ctrl+B]"));
        // Focus goes back to the sales window, and Ctrl+B pressed on its box must close the
        // connection window.
        sales->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sales));
        QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
        QTRY_VERIFY(!tray.connectionWindow());
        // The scanned line is cleared before the sales window is closed.
        sales->sale(0)->clear(QString(), QString());
        sales->close();
    }

    void aSilentServerOpensTheConnectionWindowAndTheTillGoesOn()
    {
        if (!odbcDriverRegistered(QStringLiteral("FreeTDS")))
            QSKIP("The FreeTDS ODBC driver is not registered; scripts/install-deps.sh installs tdsodbc.");
        // Port 0 lets the system pick a free port. Nothing here accepts or answers on it, so the
        // ODBC connection waits.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        TrayWindow tray(layOut(QStringLiteral("127.0.0.1,%1").arg(silent.serverPort())));
        QLineEdit box;
        box.show();
        tray.startHostConnection();
        // The attempt is still waiting right after start, so the typing below shows the window
        // thread is not blocked by it.
        QVERIFY(tray.host()->isConnecting());
        // The window thread takes keys while the connection waits.
        QTest::keyClicks(&box, QStringLiteral("8690000000017"));
        QCOMPARE(box.text(), QStringLiteral("8690000000017"));
        QVERIFY(tray.host()->isConnecting());
        // The connection window appears only after the waiting attempt gives up.
        QTRY_VERIFY_WITH_TIMEOUT(tray.connectionWindow() && tray.connectionWindow()->isVisible(), 20000);
        ConnectionWindow* window = tray.connectionWindow();
        QCOMPARE(window->objectName(), QStringLiteral("baglan"));
        QCOMPARE(window->windowTitle(), QStringLiteral("TKM (ETA SQL BAĞLANTI)"));
        QVERIFY(m_asked.isEmpty()); // the start attempt shows no message

        auto* connectButton = window->findChild<QPushButton*>(QStringLiteral("bagla"));
        QTRY_VERIFY(connectButton->isEnabled());
        QTest::mouseClick(connectButton, Qt::LeftButton);
        // A click on the connect button starts a new attempt against the same silent server.
        QVERIFY(tray.host()->isConnecting());
        QTest::qWait(100);
        QVERIFY(!connectButton->isEnabled()); // stays off while the run waits
        // The button attempt's failure, unlike the one at start, is shown as a message with some
        // text.
        QTRY_VERIFY_WITH_TIMEOUT(!m_asked.isEmpty(), 20000);
        QVERIFY(!m_asked.at(0).isEmpty());
        // Once that attempt ends the button comes back on, and the window stays open for another
        // try.
        QTRY_VERIFY(connectButton->isEnabled());
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestHostStart)
#include "test_host_start.moc"
