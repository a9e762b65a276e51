// SPDX-License-Identifier: GPL-3.0-or-later
// The host road against a real networked database server: PostgreSQL on
// 127.0.0.1, started by the test in a folder of its own, reached through
// its ODBC driver exactly as the till reaches a shop's server.
#include "app/sales_window.h"
#include "app/tray_window.h"
#include "config/localdb.h"
#include "folder_setup.h"
#include "shell/connection_window.h"
#include "shell/host_connection.h"
#include "shell/message.h"
#include "support/host_fixture.h"
#include "support/laid_out_folder.h"
#include "support/postgres_server.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestHostPostgres : public QObject {
    Q_OBJECT
private:
    PostgresServer m_server;
    QStringList m_asked;
    // Ticks of the window thread: it must go on while the host waits.
    QTimer m_ticker;
    int m_ticks = 0;

    HostSettings settings(const QString& server) const
    {
        HostSettings s;
        s.server = server;
        s.msql = QStringLiteral("master");
        s.sql = QStringLiteral("ETA_DEMO_2026");
        return s;
    }

    HostConnectResult connectOnce(HostConnection& host, const QString& server)
    {
        QSignalSpy done(&host, &HostConnection::connectFinished);
        host.connectToHost(settings(server));
        if (!done.wait(60000))
            return {};
        return done.at(0).at(0).value<HostConnectResult>();
    }

    HostReadResult readOnce(HostConnection& host, const QString& table, const QStringList& columns, qint64* waited)
    {
        HostReadResult got;
        bool called = false;
        QElapsedTimer clock;
        clock.start();
        host.readTables(HostDb::Company, {{table, columns}}, this, [&](const HostReadResult& r) {
            got = r;
            called = true;
        });
        if (!QTest::qWaitFor([&called] { return called; }, 60000))
            qWarning("no answer from the host thread");
        *waited = clock.elapsed();
        return got;
    }

    void createDatabases()
    {
        QString error;
        const QStringList steps[] = {
            {QStringLiteral("postgres"), QStringLiteral("create database master")},
            {QStringLiteral("postgres"), QStringLiteral("create database \"ETA_DEMO_2026\"")},
            {QStringLiteral("postgres"), QStringLiteral("create database \"ETA_TKM_CARI\"")},
            {QStringLiteral("master"), QStringLiteral("create table KDVKISIM (KDVKISNO varchar(4), KDVKISORAN varchar(4));"
                                                      "insert into KDVKISIM values ('1','0'),('2','1'),('3','10'),('4','20')")},
            {QStringLiteral("ETA_DEMO_2026"),
             QStringLiteral("create table DEPO (DEPKOD varchar(4), DEPADI varchar(40));"
                            "insert into DEPO values ('01','Merkez Depo'),('02','Şube Depo');"
                            // A view slower than any time-out: the host busy with something else.
                            "create view YAVASDEPO as select d.* from DEPO d cross join lateral "
                            "(select pg_sleep(60)::text as bekle) s")},
            {QStringLiteral("ETA_TKM_CARI"), QStringLiteral("create table CARKART (CARKOD varchar(20), CARUNVAN varchar(60))")},
        };
        for (const QStringList& step : steps)
            QVERIFY2(m_server.sql(step.at(0), step.at(1), &error), qPrintable(error));
    }

    void checkTheWindowWentOn(int ticksBefore, qint64 waited)
    {
        // A 50 ms ticker: at least half its ticks came while the host was waited for.
        const int expected = static_cast<int>(waited / 50 / 2);
        QVERIFY2(m_ticks - ticksBefore >= expected,
                 qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(m_ticks - ticksBefore).arg(waited)));
    }

private slots:
    void initTestCase()
    {
        if (const QString missing = m_server.missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (!odbcDriverRegistered(QStringLiteral("PostgreSQL Unicode")))
            QSKIP("The PostgreSQL ODBC driver is not registered (odbcinst -q -d); scripts/install-deps.sh installs "
                  "odbc-postgresql.");
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        createDatabases();
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text);
            return true;
        });
        connect(&m_ticker, &QTimer::timeout, this, [this] { ++m_ticks; });
        m_ticker.start(50);
    }

    void init() { m_asked.clear(); }

    void cleanupTestCase() { m_server.stop(); }

    void aNormalRun()
    {
        HostConnection host;
        const HostConnectResult r = connectOnce(host, m_server.connectionText());
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(u'\n') + m_server.log()));
        QVERIFY(r.masterOpen && r.companyOpen && r.customersOpen);
        QCOMPARE(host.vatTable().size(), 4);
        QCOMPARE(host.vatTable().at(3).rate, QStringLiteral("20"));
        qint64 waited = 0;
        const HostReadResult depots = readOnce(host, QStringLiteral("DEPO"), {QStringLiteral("DEPADI"), QStringLiteral("DEPKOD")}, &waited);
        QVERIFY2(depots.complete, qPrintable(depots.error));
        QCOMPARE(depots.tables.at(0).at(1), (QStringList{QStringLiteral("Şube Depo"), QStringLiteral("02")}));
    }

    // A statement slower than the time-out is given up with a reason; the
    // window thread goes on meanwhile, and the connection serves the next read.
    void aQuerySlowerThanTheTimeOut()
    {
        HostConnection host;
        QVERIFY(connectOnce(host, m_server.connectionText()).companyOpen);
        const int ticks = m_ticks;
        qint64 waited = 0;
        const HostReadResult slow = readOnce(host, QStringLiteral("YAVASDEPO"), {QStringLiteral("DEPADI")}, &waited);
        QVERIFY(!slow.complete);
        QVERIFY2(!slow.error.isEmpty(), "the cashier is told nothing");
        QVERIFY2(waited < 30000, qPrintable(QStringLiteral("waited %1 ms for a 60 s view").arg(waited)));
        checkTheWindowWentOn(ticks, waited);
        const HostReadResult next = readOnce(host, QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}, &waited);
        QVERIFY2(next.complete, qPrintable(next.error));
    }

    // The server goes away in the middle of a run: reads fail with a reason,
    // a new run says the host is gone, and once it is back a run reaches it.
    void theServerStopsInTheMiddleOfARun()
    {
        HostConnection host;
        QVERIFY(connectOnce(host, m_server.connectionText()).companyOpen);
        m_server.stop();
        const int ticks = m_ticks;
        qint64 waited = 0;
        const HostReadResult lost = readOnce(host, QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}, &waited);
        QVERIFY(!lost.complete);
        QVERIFY2(!lost.error.isEmpty(), "the cashier is told nothing");
        checkTheWindowWentOn(ticks, waited);
        const HostConnectResult gone = connectOnce(host, m_server.connectionText());
        QVERIFY(!gone.masterOpen);
        QVERIFY(!gone.errors.isEmpty() && !gone.errors.at(0).isEmpty());
        QString error;
        QVERIFY2(m_server.resume(&error), qPrintable(error));
        QVERIFY(connectOnce(host, m_server.connectionText()).companyOpen);
    }

    // The host stops while the till runs, then is started again: the status
    // bar says the link is gone as soon as the watch notices, and the till
    // reaches the host again by itself (no button, no window), so the
    // staff list reads again.
    void theStatusBarFollowsTheHost()
    {
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        LocalDb(folder.dataDbs()).run(QStringLiteral("update server set server=?, msql='master', sql='ETA_DEMO_2026' where id='1'"),
                                      {m_server.connectionText()});
        TrayWindow tray(folder);
        tray.host()->setWatchInterval(200);
        SalesWindow* sales = tray.showSalesWindow();
        auto* status = sales->findChild<QLabel*>(QStringLiteral("sunucu"));
        QVERIFY(status);
        tray.startHostConnection();
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Sunucu: bağlı"), 30000);
        m_server.stop();
        QTRY_VERIFY2_WITH_TIMEOUT(status->text() == QStringLiteral("Sunucu: bağlantı koptu, yeniden bağlanılıyor...")
                                      || status->text() == QStringLiteral("Sunucu: bağlantı yok"),
                                  qPrintable(status->text()), 30000);
        QString error;
        QVERIFY2(m_server.resume(&error), qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Sunucu: bağlı"), 60000);
        QVERIFY(!tray.connectionWindow() || !tray.connectionWindow()->isVisible());
        qint64 waited = 0;
        const HostReadResult depots = readOnce(*tray.host(), QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}, &waited);
        QVERIFY2(depots.complete, qPrintable(depots.error));
        QVERIFY(m_asked.isEmpty());
        sales->close();
    }

    // A server that accepts and never answers: the till goes on, and once
    // the login time-out has passed the cashier sees the connection window
    // and the host state in the status bar.
    void aServerThatNeverAnswers()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        QString text = m_server.connectionText();
        text.replace(QStringLiteral("Port=%1").arg(m_server.port()), QStringLiteral("Port=%1").arg(silent.serverPort()));
        LocalDb(folder.dataDbs()).run(QStringLiteral("update server set server=?, msql='master', sql='ETA_DEMO_2026' where id='1'"),
                                      {text});
        TrayWindow tray(folder);
        SalesWindow* sales = tray.showSalesWindow();
        auto* status = sales->findChild<QLabel*>(QStringLiteral("sunucu"));
        QVERIFY(status);
        const int ticks = m_ticks;
        QElapsedTimer clock;
        clock.start();
        tray.startHostConnection();
        QVERIFY(tray.host()->isConnecting());
        QCOMPARE(status->text(), QStringLiteral("Sunucu: bağlanıyor..."));
        QTRY_VERIFY_WITH_TIMEOUT(tray.connectionWindow() && tray.connectionWindow()->isVisible(), 60000);
        checkTheWindowWentOn(ticks, clock.elapsed());
        QCOMPARE(status->text(), QStringLiteral("Sunucu: bağlantı yok"));
        QVERIFY(m_asked.isEmpty()); // shown once, in the connection window
        tray.connectionWindow()->close();
        sales->close();
    }
};

QTEST_MAIN(TestHostPostgres)
#include "test_host_postgres.moc"
