// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/abandoned_threads.h"
#include "shell/host_connection.h"
#include "shell/host_settings.h"
#include "support/host_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The host road as the till travels it: Qt's ODBC driver, the driver
// manager, and a real driver behind it (SQLite3 for fixture databases,
// FreeTDS for servers that refuse or never answer).
class TestHostConnection : public QObject {
    Q_OBJECT

private:
    // One temporary folder lives as long as the test object, so every test lays its demo host
    // files into the same folder; init checks that it was created before any test uses it.
    QTemporaryDir m_dir;
    // The two database names match the ones layOutHost hands to makeDemoHost, so these settings
    // reach exactly the files that hostFile names.
    HostSettings demoSettings() const
    {
        HostSettings s;
        s.server = demoHostServer(m_dir.path());
        s.msql = QStringLiteral("master");
        s.sql = QStringLiteral("ETA_DEMO_2026");
        return s;
    }
    // QVERIFY2 inside a helper returns only from the helper, so a failed lay-out is recorded here
    // with makeDemoHost's error text while the calling test goes on to its own checks.
    void layOutHost()
    {
        QString error;
        QVERIFY2(makeDemoHost(m_dir.path(), QStringLiteral("master"), QStringLiteral("ETA_DEMO_2026"), &error), qPrintable(error));
    }
    // For example, "master" gives <folder>/demo-host/master.db; tests use it to change or lock a
    // fixture database directly, outside the connection under test.
    QString hostFile(const QString& db) const { return m_dir.filePath(QStringLiteral("demo-host/") + db + QStringLiteral(".db")); }

    // The spy is made before connectToHost so an emission is not missed; after 20 s without
    // connectFinished a default-constructed result comes back, and the caller's checks on it then
    // fail instead of the test hanging.
    static HostConnectResult connectOnce(HostConnection& host, const HostSettings& s)
    {
        QSignalSpy done(&host, &HostConnection::connectFinished);
        host.connectToHost(s);
        if (!done.wait(20000))
            return {};
        return done.at(0).at(0).value<HostConnectResult>();
    }

private slots:
    // Each row gives the text hostConnectionText builds for database ETA_2026: a bare server name
    // becomes a FreeTDS text with UID and PWD, a password holding ';' or '}' is braced with each
    // '}' doubled ("a;b}c" becomes "{a;b}}c}"), and a server text beginning with Driver= or DSN=
    // is kept with {DB} replaced.
    void connectionText_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::newRow("sql server")
            << "ETASRV\\ETA" << "gizli"
            << "Driver=FreeTDS;Server=ETASRV\\ETA;TDS_Version=7.3;UID=sa;PWD=gizli;Database=ETA_2026;";
        QTest::newRow("empty password leaves nothing between")
            << "10.0.0.5,1433" << ""
            << "Driver=FreeTDS;Server=10.0.0.5,1433;TDS_Version=7.3;UID=sa;PWD=;Database=ETA_2026;";
        QTest::newRow("a semicolon in the password is braced")
            << "srv" << "a;b}c"
            << "Driver=FreeTDS;Server=srv;TDS_Version=7.3;UID=sa;PWD={a;b}}c};Database=ETA_2026;";
        QTest::newRow("own driver text")
            << "Driver=SQLite3;Database=/x/{DB}.db" << "p" << "Driver=SQLite3;Database=/x/ETA_2026.db";
        QTest::newRow("own DSN text")
            << "DSN=eta;Database={DB};UID=u" << "p" << "DSN=eta;Database=ETA_2026;UID=u";
    }
    // Only the text is built here and no ODBC connection is opened, which is why init lets this
    // test run without the SQLite3 driver.
    void connectionText()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, text);
        HostSettings s;
        s.server = server;
        s.kuladi = QStringLiteral("sa");
        s.sifre = password;
        QCOMPARE(hostConnectionText(s, QStringLiteral("ETA_2026")), text);
    }

    void init()
    {
        // Every other test goes through the SQLite3 ODBC driver, so without it they are skipped
        // rather than failed.
        if (QByteArray(QTest::currentTestFunction()) != "connectionText" && !odbcDriverRegistered(QStringLiteral("SQLite3")))
            QSKIP("The SQLite3 ODBC driver is not registered (odbcinst -q -d); scripts/install-deps.sh installs libsqliteodbc.");
        QVERIFY(m_dir.isValid());
    }

    // A full connect against the demo fixture: all three databases open, no errors, and the
    // four-row VAT table kept on the connection as well as in the result.
    void readsTheVatTableAndOpensAllThree()
    {
        layOutHost();
        HostConnection host;
        const HostConnectResult r = connectOnce(host, demoSettings());
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(u'\n')));
        QVERIFY(r.masterOpen && r.companyOpen && r.customersOpen);
        QVERIFY(host.masterOpen() && host.companyOpen());
        // The fourth row of the fixture's VAT table has number "4" and rate "20", read back as
        // text.
        QCOMPARE(host.vatTable().size(), 4);
        QCOMPARE(host.vatTable().at(3).number, QStringLiteral("4"));
        QCOMPARE(host.vatTable().at(3).rate, QStringLiteral("20"));
    }

    void readsTheHostLists()
    {
        layOutHost();
        HostConnection host;
        QVERIFY(connectOnce(host, demoSettings()).companyOpen);
        // Each entry names a table and the columns to read; the answer holds one table per entry
        // in the same order, and each row's values follow the column order given here.
        const QList<HostTableRead> reads = {
            {QStringLiteral("DEPO"), {QStringLiteral("DEPADI"), QStringLiteral("DEPKOD")}},
            {QStringLiteral("STKFIYTIP"), {QStringLiteral("STKFTFIYADI"), QStringLiteral("STKFTFIYNO")}},
            {QStringLiteral("STKFISTIP"), {QStringLiteral("STKFTKOD"), QStringLiteral("STKFTNO")}},
            {QStringLiteral("CARKART"), {QStringLiteral("CARUNVAN"), QStringLiteral("CARKOD")}},
            {QStringLiteral("CARFISTIP"), {QStringLiteral("CARFTKOD"), QStringLiteral("CARFTNO")}},
            {QStringLiteral("FATFISTIP"), {QStringLiteral("FATFTKOD"), QStringLiteral("FATFTNO")}},
            {QStringLiteral("PERSONEL"), {QStringLiteral("PERADSOYAD"), QStringLiteral("PERKOD"), QStringLiteral("PEROZKOD")}},
        };
        HostReadResult got;
        bool called = false;
        // The answer arrives later through the callback, with this test object as its context;
        // QTRY_VERIFY keeps the event loop turning until it comes.
        host.readTables(HostDb::Company, reads, this, [&](const HostReadResult& r) { got = r; called = true; });
        QTRY_VERIFY_WITH_TIMEOUT(called, 20000);
        QVERIFY2(got.complete, qPrintable(got.error));
        QCOMPARE(got.tables.size(), reads.size());
        // Row 1 of DEPO, in DEPADI then DEPKOD order.
        QCOMPARE(got.tables.at(0).at(1), (QStringList{QStringLiteral("Şube Depo"), QStringLiteral("02")}));
        QCOMPARE(got.tables.at(3).at(2).at(0), QStringLiteral("Çağlar Gıda San. ve Tic. A.Ş."));
        // PERSONEL is read with three columns, so each of its rows has three values.
        QCOMPARE(got.tables.at(6).at(2), (QStringList{QStringLiteral("Şule Çelik"), QStringLiteral("P003"), QStringLiteral("3333")}));
    }

    // The fixture starts with four VAT rows. Inserting 5 to 101 adds 97 rows, 101 in all, which is
    // expected to end with 100 rows kept and one error; the first 96 inserts (5 to 100) give
    // exactly 100 rows and no error.
    void failuresOfTheProcedure_data()
    {
        QTest::addColumn<QStringList>("masterChange");
        QTest::addColumn<bool>("companyOpen");
        QTest::addColumn<int>("vatRows");
        QTest::addColumn<QString>("error");
        // Without the VAT table master still opens, but company and customers stay closed and no
        // VAT rows are kept.
        QTest::newRow("missing KDVKISIM leaves company and customer unopened")
            << QStringList{QStringLiteral("DROP TABLE KDVKISIM")} << false << 0 << "KDVKISIM";
        QStringList many;
        for (int i = 5; i <= 101; ++i)
            many << QStringLiteral("INSERT INTO KDVKISIM VALUES ('%1','8')").arg(i);
        QTest::newRow("a 101st VAT row is out of range") << many << false << 100 << "Alt simge aralık dışında";
        QTest::newRow("100 VAT rows are fine") << many.mid(0, 96) << true << 100 << "";
    }
    // The master database file is changed before connecting, so each case sees only its own change
    // to a freshly laid-out fixture.
    void failuresOfTheProcedure()
    {
        QFETCH(QStringList, masterChange);
        QFETCH(bool, companyOpen);
        QFETCH(int, vatRows);
        QFETCH(QString, error);
        layOutHost();
        QVERIFY(changeFixture(hostFile(QStringLiteral("master")), masterChange));
        HostConnection host;
        const HostConnectResult r = connectOnce(host, demoSettings());
        QVERIFY(r.masterOpen);
        QCOMPARE(r.companyOpen, companyOpen);
        // Customers open exactly when company does in every case here.
        QCOMPARE(r.customersOpen, companyOpen);
        QCOMPARE(r.vat.size(), vatRows);
        // An empty expected text means the run must report no error; otherwise exactly one error
        // is expected, holding that text.
        if (error.isEmpty()) {
            QVERIFY(r.errors.isEmpty());
        } else {
            QCOMPARE(r.errors.size(), 1);
            QVERIFY2(r.errors.at(0).contains(error), qPrintable(r.errors.at(0)));
        }
    }

    // Tables are read in list order: DEPO succeeds, STKFIYTIP is missing and stops the run, and
    // CARKART is never reached, so one table comes back with an error naming the missing one.
    void aMissingTableEndsTheReads()
    {
        layOutHost();
        QVERIFY(changeFixture(hostFile(QStringLiteral("ETA_DEMO_2026")), {QStringLiteral("DROP TABLE STKFIYTIP")}));
        HostConnection host;
        QVERIFY(connectOnce(host, demoSettings()).companyOpen);
        HostReadResult got;
        bool called = false;
        host.readTables(HostDb::Company,
                        {{QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}},
                         {QStringLiteral("STKFIYTIP"), {QStringLiteral("STKFTFIYADI")}},
                         {QStringLiteral("CARKART"), {QStringLiteral("CARUNVAN")}}},
                        this, [&](const HostReadResult& r) { got = r; called = true; });
        QTRY_VERIFY_WITH_TIMEOUT(called, 20000);
        QVERIFY(!got.complete);
        QCOMPARE(got.tables.size(), 1);
        QVERIFY2(got.error.contains(QStringLiteral("STKFIYTIP")), qPrintable(got.error));
    }

    // connectToHost is never called, yet readTables still answers, incomplete and with no tables.
    void readsWithoutAConnectionGiveNoRows()
    {
        HostConnection host;
        HostReadResult got;
        bool called = false;
        host.readTables(HostDb::Company, {{QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}}}, this,
                        [&](const HostReadResult& r) { got = r; called = true; });
        QTRY_VERIFY(called);
        QVERIFY(!got.complete);
        QVERIFY(got.tables.isEmpty());
    }

    // The callback's context object is deleted before the answer is delivered, so the callback
    // must never run.
    void aGoneAskerGetsNoAnswer()
    {
        HostConnection host;
        bool called = false;
        auto* asker = new QObject;
        host.readTables(HostDb::Company, {{QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}}}, asker,
                        [&](const HostReadResult&) { called = true; });
        delete asker;
        // A later read comes back, so the first one has been answered by then.
        bool later = false;
        host.readTables(HostDb::Company, {}, this, [&](const HostReadResult&) { later = true; });
        QTRY_VERIFY(later);
        QVERIFY(!called);
    }

    // Closing never waits on a statement stuck on the host (a database that
    // another program holds locked answers only after minutes): the host
    // thread is left behind and ends by itself once the lock goes.
    void closingLeavesAStuckStatementBehind()
    {
        // Closing is tested while a read is stuck on a locked database.
        layOutHost();
        auto host = std::make_unique<HostConnection>();
        QVERIFY(connectOnce(*host, demoSettings()).companyOpen);
        {
            // A second, direct connection through Qt's own SQLite driver takes an exclusive lock
            // on the company file, so the host thread's read blocks.
            QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            locker.setDatabaseName(hostFile(QStringLiteral("ETA_DEMO_2026")));
            QVERIFY(locker.open());
            QVERIFY(QSqlQuery(locker).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            bool answered = false;
            host->readTables(HostDb::Company, {{QStringLiteral("DEPO"), {QStringLiteral("DEPADI")}}}, this,
                             [&answered](const HostReadResult&) { answered = true; });
            // A second's wait shows the read is held by the lock and has not answered.
            QTest::qWait(1000);
            QVERIFY(!answered); // the read waits on the lock
            QElapsedTimer clock;
            clock.start();
            // Destroying the connection must return within three close waits; the blocked thread
            // is left to AbandonedThreads, which counts it as running.
            host.reset();
            QVERIFY2(clock.elapsed() < 3 * HostConnection::kCloseWaitMs, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(AbandonedThreads::running(), 1);
            // Once the lock is rolled back the left thread finishes by itself and the count
            // returns to zero.
            QVERIFY(QSqlQuery(locker).exec(QStringLiteral("ROLLBACK")));
            locker.close();
            QTRY_COMPARE_WITH_TIMEOUT(AbandonedThreads::running(), 0, 30000);
            QVERIFY(!answered); // nobody is left to answer
        }
        // The connection name is removed only after the block ends, so no QSqlDatabase object
        // still uses it.
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    }

    void aRefusingServerFails()
    {
        if (!odbcDriverRegistered(QStringLiteral("FreeTDS")))
            QSKIP("The FreeTDS ODBC driver is not registered; scripts/install-deps.sh installs tdsodbc.");
        // Listening on port 0 picks a free port; closing it right away leaves a port where
        // connections are refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close(); // nothing listens there now
        HostSettings s;
        s.server = QStringLiteral("127.0.0.1,%1").arg(port);
        HostConnection host;
        const HostConnectResult r = connectOnce(host, s);
        // A refused login opens none of the three databases and gives one non-empty error.
        QVERIFY(!r.masterOpen && !r.companyOpen && !r.customersOpen);
        QCOMPARE(r.errors.size(), 1);
        QVERIFY(!r.errors.at(0).isEmpty());
    }

    void aSilentServerIsGivenUpWhileEventsFlow()
    {
        if (!odbcDriverRegistered(QStringLiteral("FreeTDS")))
            QSKIP("The FreeTDS ODBC driver is not registered; scripts/install-deps.sh installs tdsodbc.");
        // The kernel completes the handshake; nothing ever answers the login.
        QTcpServer silent;
        // The listening socket accepts the connection but never sends a reply.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        HostSettings s;
        s.server = QStringLiteral("127.0.0.1,%1").arg(silent.serverPort());
        s.kuladi = QStringLiteral("sa");
        HostConnection host;
        QSignalSpy done(&host, &HostConnection::connectFinished);
        int ticks = 0;
        QTimer ticker;
        // The 50 ms ticker counts turns of this thread's event loop while the connect is under
        // way.
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(50);
        QElapsedTimer clock;
        clock.start();
        host.connectToHost(s);
        // connectToHost returns at once and reports it is still connecting, so the login runs off
        // this thread.
        QVERIFY(host.isConnecting());
        QVERIFY(done.wait(30000));
        const qint64 waited = clock.elapsed();
        const auto r = done.at(0).at(0).value<HostConnectResult>();
        QVERIFY(!r.masterOpen);
        QVERIFY(!r.errors.isEmpty() && !r.errors.at(0).isEmpty());
        QVERIFY(!host.isConnecting());
        // It waited for the login time-out rather than failing at once, and
        // the window thread went on meanwhile.
        QVERIFY2(waited >= 3000, qPrintable(QString::number(waited)));
        // At least 3000 ms passed before the result, and ten ticks, about 500 ms of ticking, prove
        // the event loop kept running.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }
};

// GUI-less main: these tests need the event loop but no widgets.
QTEST_GUILESS_MAIN(TestHostConnection)
#include "test_host_connection.moc"
