// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_setup.h"
#include "support/laid_out_folder.h"

#include "config/localdb.h"
#include "config/program_folder.h"
#include "shell/inifile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Every file below `dir` by its relative name, with its bytes.
QMap<QString, QByteArray> filesOf(const QString& dir)
{
    QMap<QString, QByteArray> files;
    // QDir::Files lists only files, so an empty folder leaves no entry and two folders compare
    // equal whatever empty directories they hold; Hidden keeps dot-files in the comparison.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Keys are relative to `dir`, which lets maps taken from different temporary folders, or
        // from one folder before and after a call, be compared directly.
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(dir).relativeFilePath(path), file.readAll());
    }
    return files;
}

// The default WriteOnly truncates; callers pass Append to change a file by adding bytes to its
// end. A failed open records the failure and returns from this helper only, not from the calling
// test.
void writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    QVERIFY2(file.open(mode), qPrintable(path));
    file.write(bytes);
}

// A folder a shop has worked in: numbers moved on, its own products and
// settings, a day's sales.
void useAsAShop(const QString& dir)
{
    // Each value written differs from the one a new folder has, so a set-up that rewrote param.tkm
    // would show in a byte comparison. The fisnolari value 58 is read back at the end of
    // leavesAFolderInUseAsItIs.
    const ProgramFolder folder(dir);
    QVERIFY(Ini::writeKey(QStringLiteral("param"), QStringLiteral("fisnolari"), QStringLiteral("58"), folder.paramTkm()));
    QVERIFY(Ini::writeKey(QStringLiteral("param"), QStringLiteral("kasa"), QStringLiteral("007"), folder.paramTkm()));
    QVERIFY(Ini::writeKey(QStringLiteral("sablon"), QStringLiteral("fatno"), QStringLiteral("12"), folder.paramTkm()));
    LocalDb urun(folder.urunDbs());
    QVERIFY(!urun.run(QStringLiteral("update kasa set cinsi='Dükkanın Ekmeği' where stkod='EKM001'")).failed());
    LocalDb data(folder.dataDbs());
    QVERIFY(!data.run(QStringLiteral("update liste set title='KÖŞE BAKKAL'")).failed());
    // This movement file and okcbekleyen.json are the two files a new folder never has; they are
    // why report.kept counts two fewer than the folder's files.
    writeFile(folder.haraketDir() + QStringLiteral("/HR131226.007"), "1<#>0001<#>...\r\n");
    writeFile(folder.file(QStringLiteral("okcbekleyen.json")), "{}");
}

} // namespace

// Each slot builds its folders in a QTemporaryDir, so every test starts from nothing and leaves
// nothing behind.
class TestKur : public QObject {
    Q_OBJECT
private slots:
    void laysOutAWholeFolder()
    {
        QTemporaryDir dir;
        // The target is a subfolder that does not exist yet, so set-up must create the root folder
        // as well as everything below it.
        const QString path = dir.filePath(QStringLiteral("kasa"));
        QString error;
        QVERIFY2(setupProgramFolder(path, SetupOptions{}, &error), qPrintable(error));
        const ProgramFolder folder(path);
        // The tsrm folders are checked as folders here; their file contents are covered by the
        // other tests.
        for (const QString& sub : {folder.haraketDir(), folder.posfisDir(), folder.tsrmDefaultDir(), folder.tsrmDir()})
            QVERIFY2(QDir(sub).exists(), qPrintable(sub));
        for (const QString& file : {folder.dataDbs(), folder.fisDbs(), folder.urunDbs(), folder.cariDbs(),
                                    folder.paramTkm(), folder.iadeParamTkm(), folder.sifreTkm(),
                                    folder.kopruSettingIni(), folder.sndOn(), folder.sndOff()})
            QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    // A folder in use is refused whole, or completed with only what is
    // missing: the shop's numbers, stores and settings stay byte for byte.
    void leavesAFolderInUseAsItIs_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("removed"); // by the shop, before kur runs
        // Each row either refuses (complete false) or completes, with the listed relative names
        // deleted first; the names are relative paths, as filesOf produces them.
        QTest::newRow("refused") << false << QStringList{};
        QTest::newRow("refused, files missing") << false << QStringList{"sndon.sun", "Tsrm/Tsrm/EArsiv"};
        QTest::newRow("completed, nothing missing") << true << QStringList{};
        QTest::newRow("completed, files missing")
            << true << QStringList{"sndon.sun", "Tsrm/Tsrm/EArsiv", "Tsrm/default/iadefatura.aln", "cari.dbs"};
    }

    void leavesAFolderInUseAsItIs()
    {
        QFETCH(bool, complete);
        QFETCH(QStringList, removed);
        QTemporaryDir dir;
        QString error;
        // `fresh` is taken before the shop touches anything, so it holds the exact bytes a new
        // folder gives each file that will be removed and then re-added.
        QVERIFY2(setupProgramFolder(dir.path(), SetupOptions{}, &error), qPrintable(error));
        const QMap<QString, QByteArray> fresh = filesOf(dir.path());
        useAsAShop(dir.path());
        for (const QString& name : removed)
            QVERIFY(QFile::remove(dir.filePath(name)));
        // `before` is taken after the removals, so it is exactly what the shop has, and set-up
        // must leave every entry in it untouched.
        const QMap<QString, QByteArray> before = filesOf(dir.path());

        SetupOptions options;
        options.complete = complete;
        // Register 001 differs from the 007 the shop wrote into param.tkm, so applying these
        // options to a kept file would break the byte comparison below.
        options.registerName = QStringLiteral("001");
        options.registerOn = true;
        SetupReport report;
        QCOMPARE(setupProgramFolder(dir.path(), options, &error, &report), complete);
        QMap<QString, QByteArray> after = filesOf(dir.path());
        // A refusal must point at --tamamla, must not suggest --force, and must leave every file
        // as it was, including the removed ones still missing.
        if (!complete) {
            QVERIFY(error.contains(QStringLiteral("--tamamla")));
            QVERIFY(!error.contains(QStringLiteral("--force")));
            QCOMPARE(after, before);
            return;
        }
        // Each re-added file is taken out of `after`; for the row that removes four files, `after`
        // holds before.size() + 4 entries, and once the four are taken the remainder must equal
        // `before`.
        for (const QString& name : removed) {
            QVERIFY2(after.contains(name), qPrintable(name));
            const QByteArray added = after.take(name);
            // A store is made anew (SQLite's header differs); every other file as a new folder has it.
            if (name.endsWith(QLatin1String(".dbs")))
                QVERIFY(!added.isEmpty());
            else
                QCOMPARE(added, fresh.value(name));
        }
        QCOMPARE(after, before);
        // Compared as sets, so the order in which set-up writes files does not matter, but a file
        // written twice or one written that was not removed would still fail.
        QCOMPARE(QSet<QString>(report.written.cbegin(), report.written.cend()),
                 QSet<QString>(removed.cbegin(), removed.cend()));
        QCOMPARE(report.kept.size(), before.size() - 2); // the shop's own movement and journal files are not kur's
        QCOMPARE(Ini::readKey(QStringLiteral("param"), QStringLiteral("fisnolari"),
                              ProgramFolder(dir.path()).paramTkm()),
                 QStringLiteral("58"));
    }

    // Generated shops: files removed, changed or added at random, and now
    // and then something in the way of a folder kur must make. Whatever
    // happens, every file that was there is left byte for byte, and a
    // completion that succeeds leaves a whole folder.
    void completesAnyFolderWithoutTouchingIt()
    {
        // The model folder, made by an ordinary set-up, defines the whole file set every
        // successful completion must reach.
        QTemporaryDir model;
        QString error;
        QVERIFY2(setupProgramFolder(model.path(), SetupOptions{}, &error), qPrintable(error));
        const QMap<QString, QByteArray> whole = filesOf(model.path());
        const QStringList names = whole.keys();
        // Setting KASAPRO_SEED replays a failing run; each failure message prints the seed and the
        // run number for this.
        const quint32 seed = qEnvironmentVariableIsSet("KASAPRO_SEED") ? qEnvironmentVariableIntValue("KASAPRO_SEED")
                                                                       : QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        for (int run = 0; run < 25; ++run) {
            QTemporaryDir dir;
            // Only files are copied, so empty folders in the model are absent from the copy and
            // set-up has to create them.
            for (auto it = whole.cbegin(); it != whole.cend(); ++it) {
                QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(it.key())).absolutePath()));
                writeFile(dir.filePath(it.key()), it.value());
            }
            bool blocked = false;
            for (const QString& name : names) {
                // For each file, values 0 to 2 remove it (30%), 3 and 4 append random digits
                // (20%), and the other half leave it as the model made it.
                const int dice = random.bounded(10);
                if (dice < 3)
                    QVERIFY(QFile::remove(dir.filePath(name)));
                else if (dice < 5)
                    writeFile(dir.filePath(name), QByteArray::number(random.generate()), QIODevice::Append);
            }
            // In one run in four a shop movement file is added; mkpath also succeeds when haraket
            // already exists.
            if (random.bounded(4) == 0 && QDir().mkpath(dir.filePath(QStringLiteral("haraket"))))
                writeFile(dir.filePath(QStringLiteral("haraket/HR010126.001")), "satış\r\n");
            // In one run in six posfis becomes a plain file, which set-up cannot turn into a
            // folder; only these runs may fail.
            if (random.bounded(6) == 0) {
                // A file where kur must have a folder.
                QVERIFY(QDir(dir.filePath(QStringLiteral("posfis"))).removeRecursively());
                writeFile(dir.filePath(QStringLiteral("posfis")), "not a folder");
                blocked = true;
            }
            const QMap<QString, QByteArray> before = filesOf(dir.path());

            SetupOptions options;
            options.complete = true;
            options.demoData = random.bounded(2) == 0;
            SetupReport report;
            const bool ok = setupProgramFolder(dir.path(), options, &error, &report);
            const QMap<QString, QByteArray> after = filesOf(dir.path());
            // A file that set-up deleted reads back as empty bytes from value(), so it fails this
            // check unless it was empty before.
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QVERIFY2(after.value(it.key()) == it.value(),
                         qPrintable(QStringLiteral("seed %1, run %2: %3 changed").arg(seed).arg(run).arg(it.key())));
            // Success must match exactly the runs without the blocking file: a blocked run that
            // succeeds fails here, and so does an unblocked one that fails.
            QVERIFY2(ok != blocked, qPrintable(QStringLiteral("seed %1, run %2: %3").arg(seed).arg(run).arg(error)));
            if (!ok)
                continue;
            for (const QString& name : names)
                QVERIFY2(after.contains(name), qPrintable(QStringLiteral("seed %1, run %2: %3 missing")
                                                              .arg(seed).arg(run).arg(name)));
            // Once whole, a second completion has nothing to add.
            QVERIFY(setupProgramFolder(dir.path(), options, &error, &report));
            QCOMPARE(report.written, QStringList());
            QCOMPARE(filesOf(dir.path()), after);
        }
    }

    // The tool itself on a folder in use: refused, or --force refused, and
    // nothing touched; --tamamla says what it kept.
    void toolNeverResetsAShop_data()
    {
        // The exit code is 1 for a plain refusal, 2 for --force or -f, and 0 for --tamamla; `says`
        // only has to occur somewhere in the output.
        QTest::addColumn<QStringList>("arguments"); // "%1" is the folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("no option") << QStringList{"%1"} << 1 << "--tamamla";
        QTest::newRow("--force") << QStringList{"%1", "--force"} << 2 << "--force artık yok";
        QTest::newRow("-f with a register") << QStringList{"-f", "--kasa", "002", "%1"} << 2 << "--force artık yok";
        QTest::newRow("--tamamla") << QStringList{"--tamamla", "%1", "--kasa", "002"} << 0
                                   << "Olduğu gibi bırakıldı";
    }

    void toolNeverResetsAShop()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // The folder is laid out with layOutProgramFolder, and the tool itself is what gets tested
        // on it.
        QVERIFY(layOutProgramFolder(dir.path()));
        useAsAShop(dir.path());
        const QMap<QString, QByteArray> before = filesOf(dir.path());
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("%1"), dir.path());
        QProcess kur;
        // KUR_BIN is the path of the built tool; waitForFinished gives up after 30 seconds.
        kur.start(QStringLiteral(KUR_BIN), arguments);
        QVERIFY(kur.waitForFinished(30000));
        QCOMPARE(kur.exitCode(), exitCode);
        // Both streams are joined, so the message passes whichever stream the tool prints it to.
        const QString output = QString::fromUtf8(kur.readAllStandardOutput() + kur.readAllStandardError());
        QVERIFY2(output.contains(says), qPrintable(output));
        QMap<QString, QByteArray> after = filesOf(dir.path());
        // The build's kur brings its programs in; they hold nothing of the shop.
        for (const QString& program : programNamesInFolder())
            after.remove(program);
        QCOMPARE(after, before);
    }

    // Something in the way of one part of the folder: the set-up fails, also
    // without a place for the text, and the text names what could not be made.
    void failsWhereSomethingIsInTheWay_data()
    {
        // `inTheWay` is a relative path; isFolder true puts a directory where a file belongs,
        // false an empty file where a folder belongs; `expected` names the part that failed, which
        // for the invoice layout is its parent Tsrm/Tsrm.
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("demoHost");
        QTest::addColumn<QString>("expected"); // %1 is the program folder
        QTest::newRow("movement folder") << "haraket" << false << false << "Klasör oluşturulamadı: %1/haraket";
        QTest::newRow("demo host folder") << "demo-host" << false << true << "Klasör oluşturulamadı: %1/demo-host";
        QTest::newRow("demo host database")
            << "demo-host/ETA_DEMO_2026.db" << true << true << "Veritabanı oluşturulamadı: %1/demo-host/ETA_DEMO_2026.db";
        QTest::newRow("product store") << "URUN.dbs" << true << false << "Veritabanı oluşturulamadı: %1/URUN.dbs";
        QTest::newRow("invoice layout") << "Tsrm/Tsrm/IadeFaturasi" << true << false
                                        << "Fatura tasarımları yazılamadı: %1/Tsrm/Tsrm";
        QTest::newRow("parameter file") << "iadeparam.tkm" << true << false << "Parametre dosyaları yazılamadı: %1";
        QTest::newRow("sound") << "sndoff.sun" << true << false << "Ses dosyaları yazılamadı: %1";
    }
    void failsWhereSomethingIsInTheWay()
    {
        QFETCH(QString, inTheWay);
        QFETCH(bool, isFolder);
        QFETCH(bool, demoHost);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(inTheWay);
        if (isFolder) {
            // QFile creates the empty file only when its parent exists; the rows that create files
            // are at the top level, whose parent is the temporary folder itself.
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SetupOptions options;
        options.overwrite = true;
        options.demoHost = demoHost;
        // The first call passes no error pointer and must still fail; the second must give exactly
        // the expected text with %1 replaced by the folder path.
        QVERIFY(!setupProgramFolder(dir.path(), options));
        QString error;
        QVERIFY(!setupProgramFolder(dir.path(), options, &error));
        QCOMPARE(error, expected.arg(dir.path()));
    }

    void demoShopIsRealistic()
    {
        QTemporaryDir dir;
        QString error;
        // With default options the product store must hold the demo products checked below.
        QVERIFY2(setupProgramFolder(dir.path(), SetupOptions{}, &error), qPrintable(error));
        LocalDb urun(ProgramFolder(dir.path()).urunDbs());
        QSet<QString> rates;
        for (DbRows r = urun.run(QStringLiteral("select distinct kdv from kasa")); !r.eof(); r.next())
            rates.insert(r.text(QStringLiteral("kdv")));
        // The tax rates must be exactly these three, no more and no fewer.
        QCOMPARE(rates, (QSet<QString>{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20")}));
        QVERIFY(urun.run(QStringLiteral("select count(*) as n from kasa")).number(QStringLiteral("n")) >= 30);
        // A stock code that occurs in more than one row, a discount and a second price must each
        // appear at least once.
        QVERIFY(urun.run(QStringLiteral("select stkod from kasa group by stkod having count(*) > 1")).eof() == false);
        QVERIFY(urun.run(QStringLiteral("select * from kasa where indirm > 0")).eof() == false);
        QVERIFY(urun.run(QStringLiteral("select * from kasa where fiyat2 > 0")).eof() == false);
        // Lookups by barcode and stock code use indexes.
        QVERIFY(urun.run(QStringLiteral("EXPLAIN QUERY PLAN select * from kasa where barkod=?"), {QStringLiteral("1")})
                    .text(QStringLiteral("detail")).contains(QStringLiteral("INDEX")));

        LocalDb cari(ProgramFolder(dir.path()).cariDbs());
        QSet<QString> kinds;
        for (DbRows r = cari.run(QStringLiteral("select efat from cari")); !r.eof(); r.next())
            kinds.insert(r.text(QStringLiteral("efat")));
        // The customers must include e-invoice kinds 1 and 2 and at least one with an empty value.
        QVERIFY(kinds.contains(QStringLiteral("1")) && kinds.contains(QStringLiteral("2")) && kinds.contains(QString()));
    }

    void soundsAreWaves()
    {
        // The header is checked at fixed offsets of the canonical 44-byte RIFF/WAVE layout, in
        // little-endian order.
        const QByteArray wav = makeToneWav(1000, 100);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        // The RIFF size at byte 4 counts everything after the first 8 bytes.
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        // The data size at byte 40 must be 2205 two-byte samples, 4410 bytes.
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(2205 * 2));
    }
};

// No QApplication is created, since the tests use only files, databases and QProcess; the moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestKur)
#include "test_kur.moc"
