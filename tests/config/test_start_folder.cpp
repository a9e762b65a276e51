// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/start_folder.h"
#include "support/laid_out_folder.h"

#include "shell/version.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestStartFolder : public QObject {
    Q_OBJECT
private slots:
    // "%1" in an argument, the environment or the expected folder is a
    // temporary folder that exists.
    void readsTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("folder");
        // The error column is matched with contains(), so a row may give only the start of the
        // message, as the "a file is no folder" row does.
        QTest::addColumn<QString>("error"); // a part of it
        // Actions travel through the data table as int, so the column needs no metatype for
        // StartRequest::Action; the test function casts request.action to int the same way before
        // comparing.
        const int run = int(StartRequest::Action::Run), help = int(StartRequest::Action::Help),
                  version = int(StartRequest::Action::Version), fail = int(StartRequest::Action::Fail);
        QTest::newRow("nothing") << QStringList{} << "" << run << "" << "";
        // Qt's own options and their values must not be read as unknown options or as a folder, so
        // the request stays Run with no folder and no error.
        QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "-style", "fusion"} << "" << run
                                               << "" << "";
        QTest::newRow("--help") << QStringList{"--help"} << "" << help << "" << "";
        // Help wins even when it comes after a valid --klasor, so the expected folder is empty
        // although %1 exists.
        QTest::newRow("-h after a folder") << QStringList{"--klasor", "%1", "-h"} << "" << help << "" << "";
        // The environment names an existing folder, yet --version leaves the folder empty: no
        // folder is resolved for Version.
        QTest::newRow("--version") << QStringList{"--version"} << "%1" << version << "" << "";
        QTest::newRow("-v beside Qt's") << QStringList{"-platform", "offscreen", "-v"} << "" << version << "" << "";
        // Help is decided before the folder is checked, so the folder /yok/yok, which does not
        // exist, produces no error here.
        QTest::newRow("help before a missing folder") << QStringList{"--help", "--klasor", "/yok/yok"} << "" << help
                                                      << "" << "";
        QTest::newRow("--klasor") << QStringList{"--klasor", "%1"} << "" << run << "%1" << "";
        QTest::newRow("--klasor=") << QStringList{"--klasor=%1"} << "" << run << "%1" << "";
        // The path is cleaned: %1/./alt/.. drops "." and the "alt/.." pair and comes out equal to
        // %1.
        QTest::newRow("--klasor cleaned") << QStringList{"--klasor", "%1/./alt/.."} << "" << run << "%1" << "";
        QTest::newRow("environment") << QStringList{} << "%1" << run << "%1" << "";
        // The command line outranks the environment: the environment names a folder that does not
        // exist, yet no error is expected because it is never looked at.
        QTest::newRow("--klasor over the environment") << QStringList{"--klasor", "%1/alt"} << "/yok/yok" << run
                                                       << "%1/alt" << "";
        // --klasor as the last argument has no value; the environment's existing folder is not
        // used instead, and the request fails.
        QTest::newRow("--klasor without a folder") << QStringList{"--klasor"} << "%1" << fail << ""
                                                   << "--klasor bir klasör ister";
        QTest::newRow("--klasor= empty") << QStringList{"--klasor="} << "" << fail << "" << "--klasor bir klasör ister";
        // The message names where the folder came from in parentheses, "--klasor" here and
        // "KASAPRO_KLASOR" in the next row, followed by the path as given.
        QTest::newRow("missing folder") << QStringList{"--klasor", "%1/yok"} << "" << fail << ""
                                        << "Program klasörü bulunamadı (--klasor): %1/yok";
        QTest::newRow("missing folder from the environment") << QStringList{} << "%1/yok" << fail << ""
                                                             << "Program klasörü bulunamadı (KASAPRO_KLASOR): %1/yok";
        // An existing file is refused like a missing folder; only the message's start is checked,
        // as the row gives no source.
        QTest::newRow("a file is no folder") << QStringList{"--klasor", "%1/dosya"} << "" << fail << ""
                                             << "Program klasörü bulunamadı";
    }

    void readsTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, action);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        // Every row gets its own temporary folder, holding the "alt" subfolder and the "dosya"
        // file that the rows refer to.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alt")));
        touch(dir.filePath(QStringLiteral("dosya")));
        // The lambda takes its text by value, so replace() changes a copy; e.g. "--klasor=%1"
        // becomes "--klasor=" followed by the temporary path, while the fetched column stays as
        // written.
        auto fill = [&dir](QString text) { return text.replace(QStringLiteral("%1"), dir.path()); };
        for (QString& a : arguments)
            a = fill(a);
        const StartRequest request = readStartRequest(arguments, fill(environment));
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.folder, fill(folder));
        // contains() with an empty expected error always passes, so the next line is what checks
        // that a row expecting no error gets none, and the reverse.
        QVERIFY2(request.error.contains(fill(error)), qPrintable(request.error));
        QCOMPARE(request.error.isEmpty(), error.isEmpty());
    }

    void relativeFolderIsMadeAbsolute()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("magaza")));
        // The working folder is restored before the comparison, because a failing QCOMPARE returns
        // at once and would leave later tests in the temporary folder.
        const QString saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const StartRequest request = readStartRequest({QStringLiteral("--klasor"), QStringLiteral("magaza")}, QString());
        QDir::setCurrent(saved);
        QCOMPARE(request.folder, dir.filePath(QStringLiteral("magaza")));
    }

    void answersWithoutAWindow()
    {
        // Help and version text are plain functions, answerable before any window or application
        // object exists.
        QVERIFY(startHelpText().startsWith(QStringLiteral("Kullanım: kasapro [--klasor KLASOR]\n")));
        QVERIFY(startHelpText().contains(QStringLiteral("KASAPRO_KLASOR")));
        // The version line is the given name, one space, then KASAPRO_VERSION, joined by literal
        // concatenation at compile time.
        QCOMPARE(versionLine(QStringLiteral("kasapro")), QStringLiteral("kasapro " KASAPRO_VERSION));
    }

    // Which folder the till works on. Folders: "asked" (named on the command
    // line), "exe" (the executable's), "last" (used before); each is a program
    // folder or not.
    void picksTheFolder_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("exeIsProgramFolder");
        QTest::addColumn<bool>("lastIsProgramFolder");
        QTest::addColumn<QString>("expected");
        // The asked folder holds no marker file at all, yet it still wins: a folder named on the
        // command line is taken without the program-folder test.
        QTest::newRow("asked wins") << true << true << true << "asked";
        QTest::newRow("a folder with a copy of the till") << false << true << true << "exe";
        QTest::newRow("installed: the last one") << false << false << true << "last";
        // When neither candidate holds a marker file, pick returns a null string, which this row
        // writes as "".
        QTest::newRow("installed, the last one gone: ask") << false << false << false << "";
    }

    void picksTheFolder()
    {
        QFETCH(bool, asked);
        QFETCH(bool, exeIsProgramFolder);
        QFETCH(bool, lastIsProgramFolder);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString askedDir = dir.filePath(QStringLiteral("asked"));
        const QString exeDir = dir.filePath(QStringLiteral("exe"));
        const QString lastDir = dir.filePath(QStringLiteral("last"));
        for (const QString& d : {askedDir, exeDir, lastDir})
            QVERIFY(QDir().mkpath(d));
        // A data.dbs file marks the executable's folder as a program folder, and below a param.tkm
        // file marks the last one; the rows show either marker is enough.
        if (exeIsProgramFolder)
            touch(exeDir + QStringLiteral("/data.dbs"));
        if (lastIsProgramFolder)
            touch(lastDir + QStringLiteral("/param.tkm"));
        // A default StartRequest has an empty folder, which pick reads as nothing asked.
        StartRequest request;
        if (asked)
            request.folder = askedDir;
        const QString picked = StartFolder::pick(request, exeDir, lastDir);
        QCOMPARE(picked, expected.isEmpty() ? QString() : dir.filePath(expected));
    }

    void recognisesProgramFolders()
    {
        QTemporaryDir dir;
        QVERIFY(!StartFolder::isProgramFolder(dir.path()));
        // An empty path is refused rather than taken as the working folder.
        QVERIFY(!StartFolder::isProgramFolder(QString()));
        QVERIFY(!StartFolder::isProgramFolder(dir.filePath(QStringLiteral("yok"))));
        // The marker must be a file: an empty folder named data.dbs does not count.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data.dbs"))); // a folder by that name is not the store
        QVERIFY(!StartFolder::isProgramFolder(dir.path()));
        const QString laidOut = dir.filePath(QStringLiteral("kasa"));
        // layOutProgramFolder builds a complete folder, so the positive case uses the same layout
        // the setup produces.
        QVERIFY(layOutProgramFolder(laidOut));
        QVERIFY(StartFolder::isProgramFolder(laidOut));
    }

    void remembersTheLastFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/srv/kasa";
        QTest::newRow("Turkish letters and spaces") << "/home/ayşe/Mağaza Kasası 2";
    }

    void remembersTheLastFolder()
    {
        QFETCH(QString, folder);
        QTemporaryDir config;
        // Before anything is written, reading gives a null string, not an error.
        QCOMPARE(StartFolder::readLastUsed(config.path()), QString());
        QString error;
        // A first value is written so that the second write must replace it; reading it back
        // proves the file is overwritten, not appended to.
        QVERIFY2(StartFolder::writeLastUsed(config.path(), QStringLiteral("/eski"), &error), qPrintable(error));
        QVERIFY2(StartFolder::writeLastUsed(config.path(), folder, &error), qPrintable(error));
        QCOMPARE(StartFolder::readLastUsed(config.path()), folder);
        // The remembered folder lives in a file "klasor" inside a "kasapro" subfolder of the given
        // configuration folder.
        QCOMPARE(StartFolder::configFile(config.path()), config.filePath(QStringLiteral("kasapro/klasor")));
    }

    // Only a folder the till could open as a program folder replaces the
    // one remembered: a wrong or empty folder named once leaves the shop's.
    void remembersOnlyAProgramFolder_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("a program folder") << "kasa" << true;
        QTest::newRow("an empty folder") << "bos" << false;
        QTest::newRow("a folder that is gone") << "yok" << false;
        QTest::newRow("the same folder again") << "dukkan" << true;
    }

    void remembersOnlyAProgramFolder()
    {
        QFETCH(QString, opened);
        QFETCH(bool, remembered);
        QTemporaryDir dir, config;
        const QString shop = dir.filePath(QStringLiteral("dukkan"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kasa")));
        // "kasa" is a program folder through param.tkm, "bos" is empty, and "yok" is never
        // created.
        touch(dir.filePath(QStringLiteral("kasa/param.tkm")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bos")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dukkan")));
        touch(shop + QStringLiteral("/data.dbs"));
        // The shop folder is remembered first, so each row checks whether the opened folder
        // replaces it.
        QVERIFY(StartFolder::rememberOpened(config.path(), shop));
        QCOMPARE(StartFolder::readLastUsed(config.path()), shop);

        QString error;
        QCOMPARE(StartFolder::rememberOpened(config.path(), dir.filePath(opened), &error), remembered);
        QCOMPARE(StartFolder::readLastUsed(config.path()), remembered ? dir.filePath(opened) : shop);
        // The error text is filled exactly when the folder is refused, and a refusal leaves the
        // shop folder remembered.
        QCOMPARE(error.isEmpty(), remembered);
    }

    void failsToRememberWhereNoFolderCanBeMade()
    {
        QTemporaryDir config;
        touch(config.filePath(QStringLiteral("kasapro"))); // a file where the folder goes
        QString error;
        QVERIFY(!StartFolder::writeLastUsed(config.path(), QStringLiteral("/srv/kasa"), &error));
        // The error names the path that blocked the subfolder, so the cashier can find the file in
        // the way.
        QVERIFY2(error.contains(config.filePath(QStringLiteral("kasapro"))), qPrintable(error));
        // An empty configuration folder also fails instead of writing relative to the working
        // folder.
        QVERIFY(!StartFolder::writeLastUsed(QString(), QStringLiteral("/srv/kasa"), &error));
    }

    void findsTheSetupTool_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build") << QStringList{"kur"} << "kur";
        QTest::newRow("installed") << QStringList{"kasapro-kur"} << "kasapro-kur";
        // When both names are present, the installed name "kasapro-kur" is preferred over the
        // build's "kur".
        QTest::newRow("both: the installed one") << QStringList{"kur", "kasapro-kur"} << "kasapro-kur";
        QTest::newRow("none") << QStringList{} << "";
        // A leading '-' in a name tells the test to create the file without the executable bit, so
        // a file that only exists is not taken as the tool.
        QTest::newRow("not executable") << QStringList{"-kur"} << "";
    }

    void findsTheSetupTool()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& name : present) {
            const bool executable = !name.startsWith(u'-');
            const QString path = dir.filePath(executable ? name : name.mid(1));
            touch(path);
            // Only the owner's execute bit is added on top of the permissions the new file already
            // has.
            if (executable)
                QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        }
        QCOMPARE(StartFolder::setupTool(dir.path()), expected.isEmpty() ? QString() : dir.filePath(expected));
    }
};

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, as none of them opens a window.
QTEST_GUILESS_MAIN(TestStartFolder)
#include "test_start_folder.moc"
