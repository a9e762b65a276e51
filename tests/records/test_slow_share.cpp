// SPDX-License-Identifier: GPL-3.0-or-later
// The till against a shared and an export folder that answer slowly or
// not at all. Runs with the slowfs shim preloaded (see tests/CMakeLists.txt):
// every file operation under SLOWFS_PREFIX waits first.
#include "config/settings_store.h"
#include "folder_setup.h"
#include "customers/stock_search_index.h"
#include "records/exchange_scheduler.h"
#include "app/sales_window.h"
#include "shell/abandoned_threads.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "support/modal.h"
#include "support/till_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestSlowShare : public QObject, private TillFixture {
    Q_OBJECT
private:
    QString m_prefix;

    QString slow(const QString& name) const { return m_prefix + u'/' + name; }

    // With `newStores`, the accounting side has put new stores and asks for them.
    void openSlowTill(bool newStores = false)
    {
        QVERIFY(openTill(defaultOptions(), [this, newStores](const ProgramFolder& f) {
            const SettingsStore store(f);
            store.setParam(QStringLiteral("tkmgen"), slow(QStringLiteral("shared")));
            store.setParam(QStringLiteral("tkmposfis"), slow(QStringLiteral("export")));
            if (!newStores)
                return;
            const ProgramFolder shared(slow(QStringLiteral("shared")));
            QFile::copy(f.urunDbs(), shared.urunDbs());
            QFile::copy(f.cariDbs(), shared.cariDbs());
            Ini::writeKey(QStringLiteral("KASALAR"), QStringLiteral("001"), QStringLiteral("1"),
                          SharedFolder::tkmkonPath(shared.dir()));
        }));
    }

private slots:
    void initTestCase()
    {
        m_prefix = qEnvironmentVariable("SLOWFS_PREFIX");
        if (m_prefix.isEmpty() || !qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("slowfs")))
            QSKIP("needs the slowfs shim preloaded (ctest sets it up)");
        setMessageHandler([](const MessageRequest&) { return true; });
    }

    void init()
    {
        QDir(m_prefix).removeRecursively();
        QVERIFY(QDir().mkpath(slow(QStringLiteral("shared"))) && QDir().mkpath(slow(QStringLiteral("export"))));
    }

    void cleanup()
    {
        closeTill();
    }

    // New stores come in from a slow share while the cashier goes on selling.
    void scansLandWhileStoresComeIn()
    {
        const ProgramFolder shared(slow(QStringLiteral("shared")));
        const QString tkmkon = SharedFolder::tkmkonPath(shared.dir());
        openSlowTill(true); // the exchange starts at opening
        QCOMPARE(Ini::readKey(QStringLiteral("KASALAR"), QStringLiteral("001"), tkmkon), QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->findChild<QLabel*>(QStringLiteral("Label11"))->text(),
                                  QStringLiteral("Stok Güncellemesi Yapılıyor..."), 20000);
        QVERIFY(m_window->isEnabled());
        scan(QStringLiteral("8690000000017"));
        scan(QStringLiteral("8690000000277"));
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        QVERIFY(m_window->exchangeBusy()); // the copy is still on its way

        // Fetched stores wait until the sale is saved, then take a quick local
        // swap, their search index built beside them: it serves at once.
        std::optional<bool> indexCurrentAtSwap;
        connect(m_window->findChild<ExchangeScheduler*>(), &ExchangeScheduler::swapping, this, [&](bool on) {
            if (!on)
                indexCurrentAtSwap = StockSearchIndex::isCurrent(folder().urunDbs());
        });
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        QTest::keyClick(box(), Qt::Key_F2);
        QVERIFY(m_window->sale(0)->isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->exchangeBusy(), 120000);
        QTRY_COMPARE_WITH_TIMEOUT(Ini::readKey(QStringLiteral("KASALAR"), QStringLiteral("001"), tkmkon),
                                  QStringLiteral("0"), 120000);
        QVERIFY(!QFile::exists(folder().urunDbs() + QStringLiteral(".kasapro-new")));
        QCOMPARE(indexCurrentAtSwap, std::optional<bool>(true));
        QVERIFY(m_window->isEnabled());
    }

    // F2 is done before the POS file reaches a slow export folder.
    void saveDoesNotWaitForTheExportFolder()
    {
        openSlowTill();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->exchangeBusy(), 120000);
        scan(QStringLiteral("8690000000017"));
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        QTest::keyClick(box(), Qt::Key_F2);
        QVERIFY(m_window->sale(0)->isEmpty());
        QVERIFY(m_window->exchangeBusy());
        QVERIFY(!QFile::exists(slow(QStringLiteral("export/001"))));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(slow(QStringLiteral("export/001"))), 120000);
    }

    // A share that never answers is given up: later copies run on a fresh
    // thread, and the exchange is tried again at its next turn.
    void hungShareIsAbandoned()
    {
        QVERIFY(openTill());
        QTemporaryDir exportDir;
        QFile pos(folder().posfisDir() + QStringLiteral("/001"));
        QVERIFY(pos.open(QIODevice::WriteOnly) && pos.write("NAKIT;;;\r\n") > 0);
        pos.close();
        ExchangeScheduler exchange(folder());
        exchange.setFolders(QStringLiteral("001"), slow(QStringLiteral("shared")), exportDir.path());
        exchange.setStuckAfter(300);
        qputenv("SLOWFS_HANG", "1");
        exchange.update();
        QTest::qWait(600);
        QVERIFY(exchange.busy());
        exchange.copyPosFile(); // the hung share is given up; the local copy goes ahead
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exportDir.filePath(QStringLiteral("001"))), 20000);
        QTRY_VERIFY(!exchange.busy());
        QCOMPARE(AbandonedThreads::running(), 1);
        // While the share still hangs, no new copy to it starts: one thread
        // is given up for it, not one per try.
        QSignalSpy status(&exchange, &ExchangeScheduler::statusChanged);
        for (int i = 0; i < 3; ++i) {
            exchange.update();
            exchange.sendMovementFiles();
            QTest::qWait(400);
            QVERIFY(!exchange.busy());
        }
        QCOMPARE(AbandonedThreads::running(), 1);
        QVERIFY(!status.isEmpty());
        QVERIFY(status.last().at(0).toString().startsWith(QStringLiteral("Klasör yanıt vermiyor")));
        qputenv("SLOWFS_HANG", "0");
        QTRY_COMPARE_WITH_TIMEOUT(AbandonedThreads::running(), 0, 20000);
        exchange.setStuckAfter(10 * 60 * 1000);
        exchange.update();
        QTRY_VERIFY_WITH_TIMEOUT(!exchange.busy(), 120000);
    }
};

QTEST_MAIN(TestSlowShare)
#include "test_slow_share.moc"
