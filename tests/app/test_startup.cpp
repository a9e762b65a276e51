#include "folder_setup.h"
#include "app/sales_window.h"
#include "shell/programs.h"
#include "shell/single_instance.h"
#include "app/tray_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void trayMenu()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY2(setupProgramFolder(dir.path(), SetupOptions{}, &error), qPrintable(error));
        TrayWindow tray{ProgramFolder(dir.path())};
        QStringList names, captions;
        QList<bool> enabled;
        for (QAction* a : tray.menu()->actions()) {
            names.append(a->objectName());
            captions.append(a->text());
            enabled.append(a->isEnabled());
        }
        QCOMPARE(names, (QStringList{"stftr", "ayr", "yaztas", "yrd", "hknd", "cik"}));
        QCOMPARE(captions, (QStringList{"Satış Faturası   ", "Ayarlar   ", "Yazdırma Tasarımı", "Yardım",
                                        "Hakkında   ", "Çıkış"}));
        QCOMPARE(enabled, (QList<bool>{false, true, true, true, true, true}));
        // No system tray here: the program runs on the sales window alone.
        QVERIFY(!tray.hasTray());
        QVERIFY(QApplication::quitOnLastWindowClosed());

        SalesWindow* sales = tray.showSalesWindow();
        QCOMPARE(sales->windowTitle(), QStringLiteral("TKM  KASAPRO  v3.03"));
        QVERIFY(tray.menu()->actions().first()->isEnabled());

        QString started;
        const Programs::Starter previous = Programs::setStarter([&started](const QString& path) {
            started = path;
            return false; // not there: nothing visible happens
        });
        tray.menu()->actions().at(2)->trigger();
        QVERIFY(started.endsWith(QStringLiteral("/TKmEtiket.exe")));
        Programs::setStarter(previous);
        sales->close();
    }

    void oneCopyPerUser()
    {
        const SingleInstance first(QStringLiteral("kasapro-test"));
        QVERIFY(first.acquired());
        const SingleInstance second(QStringLiteral("kasapro-test"));
        QVERIFY(!second.acquired());
    }

    void oneCopyPerProgramFolder()
    {
        QTemporaryDir folder, otherFolder, runtime1, runtime2;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime1.path()));
        const SingleInstance first(QStringLiteral("kasapro-test"), folder.path());
        QVERIFY(first.acquired());
        // Another user's runtime folder: only the program folder's lock stops it.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime2.path()));
        {
            const SingleInstance sameFolder(QStringLiteral("kasapro-test"), folder.path());
            QVERIFY(!sameFolder.acquired());
        }
        const SingleInstance elsewhere(QStringLiteral("kasapro-test"), otherFolder.path());
        QVERIFY(elsewhere.acquired());
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    // Two users (each with a runtime folder of their own) on one program
    // folder: the second till ends at once; once the first is killed, its
    // stale lock is taken over.
    void secondUserOnSameFolderEndsAtOnce()
    {
        QTemporaryDir dir, runtime1, runtime2;
        SetupOptions options;
        options.programs = {QStringLiteral(KASAPRO_BIN)};
        QString error;
        QVERIFY2(setupProgramFolder(dir.path(), options, &error), qPrintable(error));
        const QString program = dir.filePath(QStringLiteral("kasapro"));
        auto environment = [](const QString& runtimeDir) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
            return env;
        };

        QProcess first;
        first.setProcessEnvironment(environment(runtime1.path()));
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("kasapro.lock"))), 10000);

        QProcess second;
        second.setProcessEnvironment(environment(runtime2.path()));
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill(); // SIGKILL: the lock files stay behind
        first.waitForFinished();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("kasapro.lock"))));
        QProcess third;
        third.setProcessEnvironment(environment(runtime2.path()));
        third.start(program, {});
        QVERIFY(third.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        third.waitForFinished();
    }

    void secondCopyEndsAtOnce()
    {
        QTemporaryDir dir, runtime;
        SetupOptions options;
        options.programs = {QStringLiteral(KASAPRO_BIN)};
        QString error;
        QVERIFY2(setupProgramFolder(dir.path(), options, &error), qPrintable(error));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        const QString program = dir.filePath(QStringLiteral("kasapro"));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath(QStringLiteral("kasapro.lock"))), 10000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
