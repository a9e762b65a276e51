// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_setup.h"
#include "support/laid_out_folder.h"

#include "app/folder_choice_dialog.h"
#include "config/start_folder.h"
#include "shell/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A process environment with no display at all, and runtime and config
// folders of the test's own.
QProcessEnvironment bareEnvironment(const QString& runtimeDir, const QString& configDir)
{
    // Starts from the runner's environment and drops every display variable and KASAPRO_KLASOR, so
    // neither a display nor an inherited folder steers the program. The XDG folders point at the
    // test's own empty folders, so anything the program writes there shows up in the checks.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KASAPRO_KLASOR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    return env;
}

// The permission bits are copied too, so the copy stays executable. Gives false if the copy or the
// permission change fails; QFile::copy does not overwrite an existing file.
bool copyProgram(const QString& from, const QString& to)
{
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::permissions(from));
}

// Keeps, in the order given, each name that is an executable file in dir. A missing file is not
// executable, so it is dropped. Callers compare the result with a list in that same order.
QStringList filesIn(const QString& dir, const QStringList& names)
{
    QStringList present;
    for (const QString& name : names) {
        if (QFileInfo(QDir(dir).filePath(name)).isExecutable())
            present.append(name);
    }
    return present;
}

} // namespace

// Starts each program as a separate process, mostly without a display, and checks its output, its
// exit code and what it leaves in the folders it was given.
class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    // Every program answers on standard output without a display and leaves
    // nothing behind: the till, started from a program folder, takes no lock.
    void answersHelpAndVersion_data()
    {
        QTest::addColumn<QString>("program"); // in the program folder, or kur from the build
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        // Each of the five programs gets two rows. --version must print exactly "name version" and
        // a newline. --help has an empty expected text, which means only that the output mentions
        // both --help and --version.
        for (const char* program : {"kasapro", "kur", "kasakopru", "kasadefteri", "kasapro-tasarim"}) {
            const QString name = QString::fromLatin1(program);
            QTest::addRow("%s --version", program) << name << "--version" << name + QStringLiteral(" " KASAPRO_VERSION "\n");
            QTest::addRow("%s --help", program) << name << "--help" << QString();
        }
        // The short form -h must print exactly the text startHelpText gives.
        QTest::newRow("kasapro -h") << "kasapro" << "-h" << startHelpText();
        // A folder option beside -v changes nothing: the version alone is printed. The option
        // string is split on spaces into three arguments.
        QTest::newRow("kasapro -v with a folder") << "kasapro" << "-v --klasor ." << "kasapro " KASAPRO_VERSION "\n";
    }

    void answersHelpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QTemporaryDir dir, runtime, config;
        SetupOptions options;
        // kur is not copied into the folder; its rows run it from the build path KUR_BIN instead.
        options.programs = {QStringLiteral(KASAPRO_BIN), QStringLiteral(KASAKOPRU_BIN), QStringLiteral(KASADEFTERI_BIN),
                            QStringLiteral(TASARIM_BIN)};
        QVERIFY(layOutProgramFolder(dir.path(), options));
        // A listing taken before the run; any lock or other file left behind would make the
        // listing after the run differ from it.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QProcess process;
        process.setProcessEnvironment(bareEnvironment(runtime.path(), config.path()));
        process.setWorkingDirectory(dir.path());
        // Every program but kur runs from the laid-out folder, which is also its working
        // directory.
        process.start(program == QLatin1String("kur") ? QStringLiteral(KUR_BIN) : dir.filePath(program),
                      option.split(u' '));
        // The program must exit normally with code 0 and print nothing on standard error.
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        if (expected.isEmpty())
            QVERIFY2(out.contains(QStringLiteral("--help")) && out.contains(QStringLiteral("--version")), qPrintable(out));
        else
            QCOMPARE(out, expected);
        // The program folder and both XDG folders must be as they were, which shows no lock or
        // settings file was written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The named folder "yok" does not exist inside the runtime folder. The till must exit with
    // code 2, print nothing on standard output, name the missing folder on standard error, and not
    // create it.
    void refusesAFolderThatIsNotThere()
    {
        QTemporaryDir runtime, config;
        QProcess process;
        process.setProcessEnvironment(bareEnvironment(runtime.path(), config.path()));
        process.start(QStringLiteral(KASAPRO_BIN), {QStringLiteral("--klasor"), runtime.filePath(QStringLiteral("yok"))});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QVERIFY(process.readAllStandardError().startsWith("Program klasörü bulunamadı (--klasor): "));
        QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The till in one folder (as installed) works on the folder it is told,
    // and remembers it for the launcher.
    void worksOnTheFolderNamed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("--klasor") << "--klasor";
        QTest::newRow("--klasor=") << "--klasor=";
        // In the environment row, the folder comes from the KASAPRO_KLASOR variable instead of an
        // argument.
        QTest::newRow("environment") << "KASAPRO_KLASOR";
    }

    void worksOnTheFolderNamed()
    {
        QFETCH(QString, how);
        QTemporaryDir folder, runtime, config;
        QVERIFY(layOutProgramFolder(folder.path()));
        QProcessEnvironment env = bareEnvironment(runtime.path(), config.path());
        // bareEnvironment removed QT_QPA_PLATFORM; offscreen lets the till run its windows without
        // a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QStringList arguments;
        if (how == QLatin1String("--klasor"))
            arguments = {how, folder.path()};
        else if (how == QLatin1String("--klasor="))
            arguments = {how + folder.path()};
        else
            env.insert(how, folder.path());

        QProcess till;
        till.setProcessEnvironment(env);
        till.start(QStringLiteral(KASAPRO_BIN), arguments);
        QVERIFY(till.waitForStarted());
        // The lock file inside the folder shows the till opened that folder, and it must still be
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("kasapro.lock"))), 15000);
        QCOMPARE(till.state(), QProcess::Running);
        // Remembered once the till has opened it.
        QTRY_COMPARE_WITH_TIMEOUT(StartFolder::readLastUsed(config.path()), folder.path(), 15000);
        // The till is killed rather than closed. No lock may then exist beside the binary, which
        // would mean it took the lock where it was started instead of in the folder.
        till.kill();
        till.waitForFinished();
        QVERIFY(!QFile::exists(QFileInfo(QStringLiteral(KASAPRO_BIN)).dir().filePath(QStringLiteral("kasapro.lock"))));
    }

    // kur under its installed name lays out a folder of the shop's data
    // only: the installed till starts the package's programs. Under its
    // build name it copies the till and its programs in as before.
    void laysOutForTheInstalledTill_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("inFolder");
        QTest::addColumn<QString>("startHint");
        // The build names fill the folder with the three programs and hint at running the folder's
        // kasapro. The installed names copy none and hint at the --klasor command.
        QTest::newRow("build") << "" << QStringList{"kasapro", "kasakopru", "kasadefteri"} << "%1/kasapro";
        QTest::newRow("installed") << "kasapro-" << QStringList{} << "kasapro --klasor %1";
    }

    void laysOutForTheInstalledTill()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, inFolder);
        QFETCH(QString, startHint);
        QTemporaryDir bin, shop, runtime, config;
        // kasapro keeps its plain name in both rows; kur and the helper programs take the row's
        // prefix.
        QVERIFY(copyProgram(QStringLiteral(KASAPRO_BIN), bin.filePath(QStringLiteral("kasapro"))));
        QVERIFY(copyProgram(QStringLiteral(KUR_BIN), bin.filePath(prefix + QStringLiteral("kur"))));
        QVERIFY(copyProgram(QStringLiteral(KASAKOPRU_BIN), bin.filePath(prefix + QStringLiteral("kasakopru"))));
        QVERIFY(copyProgram(QStringLiteral(KASADEFTERI_BIN), bin.filePath(prefix + QStringLiteral("kasadefteri"))));
        // This folder is not created beforehand: kur creates it, and its name has a space and a
        // non-ASCII letter.
        const QString folder = shop.filePath(QStringLiteral("Mağaza 1"));

        QProcess setup;
        setup.setProcessEnvironment(bareEnvironment(runtime.path(), config.path()));
        setup.start(bin.filePath(prefix + QStringLiteral("kur")), {folder});
        QVERIFY(setup.waitForFinished(30000));
        QCOMPARE(setup.exitCode(), 0);
        const QString out = QString::fromUtf8(setup.readAllStandardOutput());
        // The printed start hint must name the folder, with %1 replaced by the folder path.
        QVERIFY2(out.contains(QString(startHint).replace(QStringLiteral("%1"), folder)), qPrintable(out));
        // Both the plain and the prefixed names are checked, so a helper copied under the wrong
        // name also fails.
        QCOMPARE(filesIn(folder, {"kasapro", "kasakopru", "kasadefteri", "kasapro-kasakopru", "kasapro-kasadefteri"}),
                 inFolder);
        QVERIFY(StartFolder::isProgramFolder(folder));

        QProcessEnvironment env = bareEnvironment(runtime.path(), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess till;
        till.setProcessEnvironment(env);
        // The till copied into bin starts on the shop folder, which must then hold its lock while
        // bin holds none.
        till.start(bin.filePath(QStringLiteral("kasapro")), {QStringLiteral("--klasor"), folder});
        QVERIFY(till.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(folder).filePath(QStringLiteral("kasapro.lock"))), 15000);
        till.kill();
        till.waitForFinished();
        QVERIFY(!QFile::exists(bin.filePath(QStringLiteral("kasapro.lock"))));
    }

    // The till as the package installs it (usr/bin, the simulator in
    // usr/lib/kasapro) starts the package's simulator for the folder, never
    // the copy an older set-up left there, and says so; a till that is not
    // installed starts the folder's copy as before.
    void startsTheRightSimulator_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("not installed") << false;
    }

    void startsTheRightSimulator()
    {
        QFETCH(bool, installed);
        QTemporaryDir root, shop, runtime, config;
        // root mimics a package tree. Only the installed row puts kasakopru in usr/lib/kasapro,
        // and that file is the build's simulator.
        const QString bin = root.filePath(QStringLiteral("usr/bin"));
        const QString helpers = root.filePath(QStringLiteral("usr/lib/kasapro"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(copyProgram(QStringLiteral(KASAPRO_BIN), bin + QStringLiteral("/kasapro")));
        if (installed) {
            QVERIFY(QDir().mkpath(helpers));
            QVERIFY(copyProgram(QStringLiteral(KASAKOPRU_BIN), helpers + QStringLiteral("/kasakopru")));
        }
        SetupOptions options;
        options.registerOn = true;
        QVERIFY(layOutProgramFolder(shop.path(), options));
        // The old copy: it only leaves a mark that it ran.
        const QString old = shop.filePath(QStringLiteral("kasakopru"));
        QFile script(old);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // When run, the script writes "eski" into a file named eski-kopru-calisti beside itself.
        script.write("#!/bin/sh\necho eski > \"$(dirname \"$0\")/eski-kopru-calisti\"\n");
        script.close();
        // The owner's execute bit is added so the script can be started as a program.
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        QProcessEnvironment env = bareEnvironment(runtime.path(), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess till;
        till.setProcessEnvironment(env);
        till.start(bin + QStringLiteral("/kasapro"), {QStringLiteral("--klasor"), shop.path()});
        QVERIFY(till.waitForStarted());
        const QString oldRan = shop.filePath(QStringLiteral("eski-kopru-calisti"));
        if (installed) {
            // The package's simulator serves the folder: the till pairs with it
            // and it logs the messages in the folder.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shop.filePath(QStringLiteral("kasakopru.log"))), 30000);
            QVERIFY(!QFile::exists(oldRan));
        } else {
            // With nothing in usr/lib/kasapro, the till is expected to start the folder's own
            // kasakopru, the script, which leaves its mark.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(oldRan), 30000);
        }
        till.kill();
        QVERIFY(till.waitForFinished(10000));
        // Standard error must name the folder's copy as unused only in the installed row, and must
        // never mention PulseAudioService.
        const QString errors = QString::fromUtf8(till.readAllStandardError());
        QCOMPARE(errors.contains(QStringLiteral("Program klasöründeki ") + old + QStringLiteral(" kullanılmıyor")),
                 installed);
        QVERIFY2(!errors.contains(QStringLiteral("PulseAudioService")), qPrintable(errors));
    }

    // The window that asks for a folder when none is known.
    void choosesAFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer"); // the folder the file dialog gives
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("problem");
        // "klasorsec" picks an existing folder and "klasorkur" lays out a new one. problem is the
        // start of the text the "sorun" label must show; an empty one means the label stays
        // hidden.
        QTest::newRow("a program folder") << "klasorsec" << "laid-out" << true << "";
        QTest::newRow("a folder that is none") << "klasorsec" << "empty" << false
                                               << "Bu klasör bir program klasörü değil";
        // An empty answer becomes a null path, which the asker returns in place of a cancelled
        // file dialog.
        QTest::newRow("file dialog cancelled") << "klasorsec" << "" << false << "";
        QTest::newRow("a new folder laid out") << "klasorkur" << "new" << true << "";
        QTest::newRow("kur refuses a folder in use") << "klasorkur" << "not-empty" << false
                                                      << "Klasör kurulamadı: Klasör zaten var ve boş değil";
    }

    void choosesAFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // Four names are set up: a program folder, an empty folder, and a folder holding one file.
        // "new" is left for kur to create.
        QVERIFY(layOutProgramFolder(dir.filePath(QStringLiteral("laid-out"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("not-empty")));
        QFile other(dir.filePath(QStringLiteral("not-empty/notlar.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        const QString answerPath = answer.isEmpty() ? QString() : dir.filePath(answer);

        // The asker replaces the file dialog. It reads answerPath by reference and ignores its
        // parent and caption.
        FolderChoiceDialog dialog(QStringLiteral(KUR_BIN));
        dialog.setFolderAsker([&answerPath](QWidget*, const QString&) { return answerPath; });
        dialog.show();
        auto* pushed = dialog.findChild<QPushButton*>(button);
        QVERIFY(pushed && pushed->isEnabled());
        QTest::mouseClick(pushed, Qt::LeftButton);
        // The dialog's folder is the answer only when it accepts; otherwise it stays empty.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog.folder(), accepted ? answerPath : QString());
        if (accepted)
            QVERIFY(StartFolder::isProgramFolder(dialog.folder()));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("sorun"));
        QCOMPARE(label->isVisible(), !problem.isEmpty());
        // Only the label's start is compared, so text after the expected part may follow. An empty
        // problem compares an empty start and always matches.
        QCOMPARE(label->text().left(problem.size()), problem);
    }

    // With no path to kur, the set-up button is off while choosing an existing folder stays on.
    void offersNoSetUpWithoutKur()
    {
        FolderChoiceDialog dialog{QString()};
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("klasorkur"))->isEnabled());
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("klasorsec"))->isEnabled());
    }
};

QTEST_MAIN(TestProgramStart)
#include "test_program_start.moc"
