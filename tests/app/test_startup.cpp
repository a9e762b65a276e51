// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_setup.h"
#include "app/process_guard.h"
#include "app/sales_window.h"
#include "shell/programs.h"
#include "shell/single_instance.h"
#include "shell/message.h"
#include "app/tray_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

// There is no shared fixture: each test builds its own temporary program folder and runtime
// folder. The tests that change XDG_RUNTIME_DIR or PATH put the saved value back at their end.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void trayMenu()
    {
        QTemporaryDir dir;
        QString error;
        // setupProgramFolder fills error when it fails, and QVERIFY2 prints that text.
        QVERIFY2(setupProgramFolder(dir.path(), SetupOptions{}, &error), qPrintable(error));
        TrayWindow tray{ProgramFolder(dir.path())};
        QStringList names, captions;
        QList<bool> enabled;
        // Names, captions and enabled states are gathered in menu order, so the comparisons below
        // also check the order of the entries.
        for (QAction* a : tray.menu()->actions()) {
            names.append(a->objectName());
            captions.append(a->text());
            enabled.append(a->isEnabled());
        }
        QCOMPARE(names, (QStringList{"stftr", "ayr", "yaztas", "yrd", "hknd", "cik"}));
        QCOMPARE(captions, (QStringList{"Satış Faturası   ", "Ayarlar   ", "Yazdırma Tasarımı", "Yardım",
                                        "Hakkında   ", "Çıkış"}));
        // The first entry, the sales invoice, starts disabled and becomes enabled only once the
        // sales window is shown, as the check at 432 confirms.
        QCOMPARE(enabled, (QList<bool>{false, true, true, true, true, true}));
        // No system tray here: the program runs on the sales window alone.
        QVERIFY(!tray.hasTray());
        QVERIFY(QApplication::quitOnLastWindowClosed());

        SalesWindow* sales = tray.showSalesWindow();
        QCOMPARE(sales->windowTitle(), QStringLiteral("TKM  KASAPRO  v3.03"));
        QVERIFY(tray.menu()->actions().first()->isEnabled());

        // The designer beside the till is started on the sales invoice layout.
        QFile designer(dir.filePath(QStringLiteral("kasapro-tasarim")));
        // An empty file marked executable is enough here, because the starter is replaced below
        // and nothing is actually run; only the path it resolves to is checked.
        QVERIFY(designer.open(QIODevice::WriteOnly));
        designer.setPermissions(designer.permissions() | QFileDevice::ExeOwner);
        designer.close();
        QString started;
        QStringList arguments;
        // setStarter returns the starter it replaces; the test puts it back at 478.
        const Programs::Starter previous = Programs::setStarter([&](const QString& path, const QStringList& args) {
            started = path;
            arguments = args;
            return true;
        });
        // Index 2 is "yaztas", the "Yazdırma Tasarımı" entry, following the name order checked
        // above.
        tray.menu()->actions().at(2)->trigger();
        QCOMPARE(started, QFileInfo(designer.fileName()).absoluteFilePath());
        // The designer gets the program folder after --klasor, then the sales invoice layout
        // folder inside it.
        QCOMPARE(arguments, (QStringList{"--klasor", dir.path(), dir.path() + "/Tsrm/Tsrm/SatisFaturasi"}));
        // The sales window's menu starts the same; without the designer anywhere it says so.
        QAction* design = nullptr;
        // Every submenu of the sales window's menu bar is searched by caption. The last match
        // wins.
        for (QAction* menu : sales->menuBar()->actions()) {
            for (QAction* a : menu->menu()->actions()) {
                if (a->text() == QStringLiteral("Yazdırma Tasarımı"))
                    design = a;
            }
        }
        QVERIFY(design);
        started.clear();
        design->trigger();
        QCOMPARE(started, QFileInfo(designer.fileName()).absoluteFilePath());
        // With the file removed and PATH narrowed to a single folder of the program folder, the
        // designer cannot be found by either lookup.
        QVERIFY(designer.remove());
        started.clear();
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("haraket"))));
        QStringList asked;
        // Each message's text is recorded and answered no. The handler in use before is kept and
        // restored at 472.
        const MessageHandler before = setMessageHandler([&asked](const MessageRequest& r) {
            asked.append(r.text);
            return false;
        });
        design->trigger();
        tray.menu()->actions().at(2)->trigger();
        setMessageHandler(before);
        qputenv("PATH", savedPath);
        QVERIFY(started.isEmpty());
        // Both menu entries tried once, so one "not found" message each and no start.
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked.first().contains(QStringLiteral("kasapro-tasarim")));
        QVERIFY(asked.first().contains(QStringLiteral("bulunamadı")));
        Programs::setStarter(previous);
        sales->close();
    }

    void oneCopyPerUser()
    {
        // Two instances with the same name in one process: the second fails while the first is
        // alive.
        const SingleInstance first(QStringLiteral("kasapro-test"));
        QVERIFY(first.acquired());
        const SingleInstance second(QStringLiteral("kasapro-test"));
        QVERIFY(!second.acquired());
    }

    // A lock held by a copy that does not answer: the take-over question
    // defaults to "HAYIR", so the Enter at the end of a scan (or any Enter
    // on the default button) leaves the lock where it is.
    void takeOverDefaultsToNo()
    {
        QTemporaryDir folder, runtime;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        // A fresh runtime folder, so no lock or socket from another run can answer.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        {
            const SingleInstance first(QStringLiteral("kasapro-test"), folder.path());
            QVERIFY(first.acquired());
            SingleInstance second(QStringLiteral("kasapro-test"), folder.path());
            QVERIFY(!second.acquired());
            QList<MessageRequest> asked;
            const MessageHandler before = setMessageHandler([&asked](const MessageRequest& r) {
                asked.append(r);
                // Answering with !defaultNo acts like Enter on the default button: a question
                // whose default is "HAYIR" gets no.
                return !r.defaultNo; // Enter: the default button answers
            });
            int code = 0;
            // settleSecondStart asks once whether to take over. On no it returns false and sets
            // the exit code to 1, and the first copy keeps its lock.
            const bool goesOn = ProcessGuard::settleSecondStart(second, &code);
            setMessageHandler(before);
            QVERIFY(!goesOn);
            QCOMPARE(code, 1);
            QCOMPARE(asked.size(), 1);
            QVERIFY(asked.first().text.contains(QStringLiteral("devralınsın mı")));
            QVERIFY(asked.first().defaultNo);
            QVERIFY(!second.acquired());
            QVERIFY(first.acquired());
        }
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    void oneCopyPerProgramFolder()
    {
        // Two program folders and two runtime folders, so the runtime lock and the program-folder
        // lock can be told apart.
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
        // A different program folder under the same runtime folder is not blocked by the first
        // copy.
        const SingleInstance elsewhere(QStringLiteral("kasapro-test"), otherFolder.path());
        QVERIFY(elsewhere.acquired());
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    // A lock that stops a start names who holds it; one left by another
    // machine (a program folder copied from a dead PC) is taken over once the
    // cashier confirms, one of a copy running here never is.
    void lockHolderIsNamed_data()
    {
        QTest::addColumn<bool>("otherMachine");
        QTest::newRow("left by another machine") << true;
        QTest::newRow("a copy running here") << false;
    }
    void lockHolderIsNamed()
    {
        QFETCH(bool, otherMachine);
        QTemporaryDir folder, runtime1, runtime2;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime1.path()));
        // The program-folder lock is named after the instance name with .lock, inside the folder.
        const QString lockPath = folder.filePath(QStringLiteral("kasapro-test.lock"));
        std::unique_ptr<SingleInstance> first;
        if (otherMachine) {
            // The lock is written as process id, program, machine, one per line. It is then
            // reopened ReadWrite because setFileTime needs an open file; the modification time set
            // there is what the description shows as the "since" time.
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("4321\nKASAPRO\nKASA-PC2\n");
            lock.close();
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(8, 15)), QFileDevice::FileModificationTime));
            lock.close();
        } else {
            // Here the holder lives in this same process, so its process id is the test's own.
            first = std::make_unique<SingleInstance>(QStringLiteral("kasapro-test"), folder.path());
            QVERIFY(first->acquired());
        }
        // A second runtime folder, as for another user: only the program-folder lock can stop the
        // second instance.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime2.path()));
        SingleInstance second(QStringLiteral("kasapro-test"), folder.path());
        QVERIFY(!second.acquired());
        const std::optional<SingleInstance::Holder> holder = second.holder();
        QVERIFY(holder);
        QVERIFY(holder->programFolder);
        QCOMPARE(holder->otherMachine, otherMachine);
        const QString text = describeLockHolder(*holder);
        QVERIFY2(text.contains(QStringLiteral("işlem: ") + QString::number(otherMachine ? 4321 : QCoreApplication::applicationPid())),
                 qPrintable(text));
        QVERIFY2(text.contains(lockPath), qPrintable(text));
        if (otherMachine) {
            QVERIFY2(text.contains(QStringLiteral("bilgisayar: KASA-PC2 (başka bir bilgisayar)")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("01.12.2026 08:15'den beri")), qPrintable(text));
            // No copy on another machine answers, so raising it fails within the 500 ms given.
            QVERIFY(!second.raiseRunningCopy(500));
        }
        // Take-over succeeds only for the other machine's lock; a lock held by a copy running here
        // is never taken.
        QCOMPARE(second.takeOver(), otherMachine);
        QCOMPARE(second.acquired(), otherMachine);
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
        // The built program is given to setup, and the test then starts it from the program folder
        // as kasapro.
        const QString program = dir.filePath(QStringLiteral("kasapro"));
        // Each process gets the offscreen platform and its own runtime folder, standing for a
        // separate user.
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
        // The program-folder lock appearing shows that the first till has finished starting.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("kasapro.lock"))), 10000);

        // Its sockets live in its user's private runtime folder: another
        // user cannot reach them, so the second start says who holds the
        // folder (and asks, "HAYIR" by default) instead of raising it.
        QProcess second;
        second.setProcessEnvironment(environment(runtime2.path()));
        second.start(program, {});
        QVERIFY(second.waitForStarted());
        QString said;
        // readAllStandardError empties the buffer on each call, so the output is appended across
        // retries until the whole line has arrived.
        QTRY_VERIFY2_WITH_TIMEOUT((said += QString::fromUtf8(second.readAllStandardError()))
                                      .contains(QStringLiteral("Bu program klasörü başka bir KASAPRO tarafından kilitli")),
                                  qPrintable(said), 10000);
        QVERIFY2(said.contains(dir.filePath(QStringLiteral("kasapro.lock"))), qPrintable(said));
        // The second start does not end by itself here; it is killed, and the first till must
        // still be running afterwards.
        second.kill();
        second.waitForFinished(5000);
        QCOMPARE(first.state(), QProcess::Running);
        // QDir::System is needed to list sockets. Exactly two .sock files stay in the first user's
        // runtime folder.
        QVERIFY(QDir(runtime1.path()).entryList({QStringLiteral("*.sock")}, QDir::System).size() == 2);

        first.kill(); // SIGKILL: the lock files stay behind
        first.waitForFinished();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("kasapro.lock"))));
        QProcess third;
        third.setProcessEnvironment(environment(runtime2.path()));
        third.start(program, {});
        QVERIFY(third.waitForStarted());
        // If the third start is still running after 1.5 s, it took over the stale lock instead of
        // ending.
        QTest::qWait(1500);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        third.waitForFinished();
    }

    // A shutdown or a logout (SIGTERM) and a lost terminal (SIGHUP) end the
    // till like "Çıkış": code 0, its locks and sockets gone.
    void terminationEndsCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationEndsCleanly()
    {
        QFETCH(int, signal);
        QTemporaryDir dir, runtime;
        SetupOptions options;
        options.programs = {QStringLiteral(KASAPRO_BIN)};
        QString error;
        QVERIFY2(setupProgramFolder(dir.path(), options, &error), qPrintable(error));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess till;
        till.setProcessEnvironment(env);
        till.start(dir.filePath(QStringLiteral("kasapro")), {});
        QVERIFY(till.waitForStarted());
        const QDir run(runtime.path());
        // Waiting for both sockets makes sure the signal reaches a till that has finished starting
        // up.
        QTRY_COMPARE_WITH_TIMEOUT(run.entryList({QStringLiteral("kasapro*.sock")}, QDir::System).size(), 2, 10000);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("kasapro.lock"))));
        // ::kill sends the chosen signal itself, where QProcess::terminate could only send
        // SIGTERM.
        QCOMPARE(::kill(pid_t(till.processId()), signal), 0);
        QVERIFY(till.waitForFinished(10000));
        QCOMPARE(till.exitStatus(), QProcess::NormalExit);
        QCOMPARE(till.exitCode(), 0);
        // Files, System and Hidden together catch sockets and dot files too: nothing named kasapro
        // may be left in the runtime folder.
        QCOMPARE(run.entryList({QStringLiteral("kasapro*")}, QDir::Files | QDir::System | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("kasapro.lock"))));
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
        // Both copies share one runtime folder, so the first copy's lock is looked for there
        // rather than in the program folder.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath(QStringLiteral("kasapro.lock"))), 10000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {});
        // The second copy brings the first one's window forward and ends by itself with code 0,
        // with no question asked.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("penceresi öne getirildi")), qPrintable(said));
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
