// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/durable_file.h"
#include "support/file_contents.h"
#include "support/injected_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using DurableFile::Op;

namespace {

// Exercises DurableFile's three writes (replace, append and copyReplacing) by recording the order
// of their steps, failing each step in turn with a chosen errno, filling the disk from a given
// step on, and setting a real file-size limit in a forked child; after each, the target must hold
// its old bytes or its whole new ones and no temporary may be left. Recording and failing go
// through the hook that setFaultInjector installs, which stays in place until the previous one is
// put back, so every helper here restores it. Further cases cover missing folders, symbolic links,
// permissions, the temporary's name and the removal of leftovers.
enum class Kind { Replace, Append, Copy };

// One write of the layer onto `target`; the copy's source sits beside it.
bool writeOnce(Kind kind, const QString& target, const QByteArray& bytes, QString* error)
{
    // In Copy the bytes argument is unused; the source is the target's path plus .kaynak, which
    // each test writes first.
    switch (kind) {
    case Kind::Replace: return DurableFile::replace(target, bytes, error);
    case Kind::Append: return DurableFile::append(target, bytes, error);
    case Kind::Copy: return DurableFile::copyReplacing(target + QStringLiteral(".kaynak"), target, error);
    }
    // Reached only for a value outside the three kinds.
    return false;
}

QStringList filesIn(const QString& dir)
{
    // Hidden files are included so a dot-named temporary left behind would show up; sorting by
    // name makes the lists comparable.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QList<Op> stepsOf(const std::function<void()>& write)
{
    QList<Op> steps;
    // Returning 0 injects no fault, so the write runs as usual while each step is recorded.
    const auto previous = DurableFile::setFaultInjector([&steps](Op op) {
        steps.append(op);
        return 0;
    });
    write();
    // Putting the previous injector back keeps the recording out of later tests.
    DurableFile::setFaultInjector(previous);
    return steps;
}

// Runs `write` in a child process whose files may not grow past `limit`
// bytes (SIGXFSZ ignored, so writes fail with EFBIG); true when the child
// reported the write as failed.
bool failsUnderSizeLimit(rlim_t limit, const std::function<bool()>& write)
{
    // Forking keeps the size limit and the ignored signal out of the test process itself.
    const pid_t child = fork();
    if (child == 0) {
        // Without ignoring SIGXFSZ, passing the limit would kill the child instead of making the
        // write fail.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        // Exit status 2 marks a limit that could not be set, which the parent does not count as a
        // reported failure.
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            _exit(2);
        // _exit skips the exit handlers the child inherited from the parent.
        _exit(write() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with status 1 counts; a crash, a success or a failed setrlimit all give
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

class TestDurableFile : public QObject {
    Q_OBJECT
private slots:
    void writesAndSyncs_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QList<Op>>("steps");
        // The sync comes before the rename, the folder sync after it: after a
        // power cut the file is the old one or the whole new one.
        QTest::newRow("replace") << Kind::Replace << QByteArray("yeni")
                                 << QList<Op>{Op::Open, Op::Write, Op::Sync, Op::Close, Op::Rename, Op::FolderSync,
                                              Op::FolderSync};
        // Append writes in place: no temporary, no rename and no folder sync.
        QTest::newRow("append") << Kind::Append << QByteArray("eskiyeni")
                                << QList<Op>{Op::Open, Op::Write, Op::Sync, Op::Close};
        // Copy opens both the source and the temporary before reading; the rename and folder syncs
        // then follow as in replace.
        QTest::newRow("copy") << Kind::Copy << QByteArray("yeni")
                              << QList<Op>{Op::Open, Op::Open, Op::Read, Op::Write, Op::Read, Op::Sync, Op::Close,
                                           Op::Rename, Op::FolderSync, Op::FolderSync};
    }
    void writesAndSyncs()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, expected);
        QFETCH(QList<Op>, steps);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("param.tkm"));
        writePlain(target, "eski");
        writePlain(target + QStringLiteral(".kaynak"), "yeni");
        QString error;
        // The write runs inside stepsOf so its recorded steps can be compared with the row's list.
        QCOMPARE(stepsOf([&] { QVERIFY2(writeOnce(kind, target, "yeni", &error), qPrintable(error)); }), steps);
        QCOMPARE(readAll(target), expected);
        // Only the target and the copy's source remain, so the temporary is gone.
        QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("param.tkm"), QStringLiteral("param.tkm.kaynak")}));
    }

    // Every step of a write fails once in turn, with the errors a full disk, a
    // file-size limit and a broken device give: the target is always its old
    // bytes or its whole new ones, the failure is reported, and nothing is
    // left beside it.
    void everyStepFails_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QString>("reason"); // the system's reason, in the cashier's words
        struct Failure {
            const char* name;
            int error;
            const char* reason;
        };
        // Each of the three kinds gets the five error codes on an existing target, plus one ENOSPC
        // row where the target does not exist yet.
        for (const auto& [name, kind] : {std::pair{"replace", Kind::Replace}, std::pair{"append", Kind::Append},
                                         std::pair{"copy", Kind::Copy}}) {
            for (const Failure& f : {Failure{"ENOSPC", ENOSPC, "diskte yer kalmadı"},
                                     Failure{"EFBIG", EFBIG, "boyutu aştı"},
                                     Failure{"EIO", EIO, "okuma/yazma hatası"},
                                     Failure{"EROFS", EROFS, "salt okunur"},
                                     Failure{"EACCES", EACCES, "izni yok"}})
                QTest::addRow("%s %s", name, f.name) << kind << f.error << true << QString::fromUtf8(f.reason);
            QTest::addRow("%s new file", name) << kind << ENOSPC << false << QStringLiteral("diskte yer kalmadı");
        }
    }
    void everyStepFails()
    {
        QFETCH(Kind, kind);
        QFETCH(int, error);
        QFETCH(bool, targetExists);
        QFETCH(QString, reason);
        const QByteArray old = "[param]\r\nkasaadi=001\r\n";
        // 13 bytes × 400 = 5200 bytes of new content, used both as the bytes to write and as the
        // copy's source.
        const QByteArray block = QByteArray("01-FIS-0001\r\n").repeated(400);
        // Only append keeps the old bytes in front; for a missing target, append's whole result is
        // the block alone.
        const QByteArray whole = kind == Kind::Append && targetExists ? old + block : block;

        qint64 steps = 0;
        // The first pass, with steps still 0, only counts the steps; n is then set to 0 so that
        // ++n starts the failing passes at 1, and they run up to the counted number: with 7 steps,
        // the passes fail steps 1 to 7 in turn.
        for (qint64 n = 1; steps == 0 || n <= steps; ++n) {
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("param.tkm"));
            if (targetExists)
                writePlain(target, old);
            writePlain(target + QStringLiteral(".kaynak"), block);
            if (steps == 0) {
                InjectedFaults count;
                QVERIFY(writeOnce(kind, target, block, nullptr));
                steps = count.count();
                QVERIFY(steps > 3);
                n = 0;
                continue;
            }
            // Fails step n with the row's error.
            InjectedFaults fail(n, error);
            QString message;
            const bool ok = writeOnce(kind, target, block, &message);
            // fired shows step n was reached, so each pass tests a step the write really takes.
            QVERIFY(fail.fired());
            QVERIFY2(!ok, qPrintable(QStringLiteral("step %1 failed unnoticed").arg(n)));
            QVERIFY(!message.isEmpty());
            // The message must carry the reason text for the row's errno.
            QVERIFY2(message.contains(reason), qPrintable(message));
            const QByteArray now = readAll(target);
            // Only a folder sync after the rename may leave the new content.
            const QByteArray before = targetExists ? old : QByteArray();
            // A failed folder sync comes after the rename for replace and copy, so the new bytes
            // may already be in place; append has no folder sync at all.
            if (fail.firstFailedOp() == Op::FolderSync && kind != Kind::Append)
                QVERIFY(now == before || now == whole);
            else
                QVERIFY2(now == before, qPrintable(QStringLiteral("step %1 (%2) left %3 bytes")
                                                       .arg(n)
                                                       .arg(DurableFile::opName(fail.firstFailedOp()))
                                                       .arg(now.size())));
            // A target that did not exist may appear only when the whole new content made it in.
            QCOMPARE(QFile::exists(target), targetExists || now == whole);
            // The copy's source always remains; the target is added only when it exists, so any
            // temporary left over would break the comparison.
            QStringList expected{QStringLiteral("param.tkm.kaynak")};
            if (QFile::exists(target))
                expected.prepend(QStringLiteral("param.tkm"));
            QCOMPARE(filesIn(dir.path()), expected);
        }
    }

    // A full disk from some step on: writes, syncs and closes all fail.
    void fullDiskKeepsOldBytes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("replace") << Kind::Replace;
        QTest::newRow("append") << Kind::Append;
        QTest::newRow("copy") << Kind::Copy;
    }
    void fullDiskKeepsOldBytes()
    {
        QFETCH(Kind, kind);
        // The same old bytes must come back whichever of the first four steps the disk fills at.
        for (qint64 from = 1; from <= 4; ++from) {
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("HR111226.001"));
            // 18 bytes of old content, which every pass expects back unchanged.
            writePlain(target, "01-FIS-1\r\n06-SON\r\n");
            writePlain(target + QStringLiteral(".kaynak"), QByteArray(5000, 'x'));
            InjectedFaults full(from, ENOSPC, InjectedFaults::Mode::FullDisk);
            QVERIFY(!writeOnce(kind, target, QByteArray(5000, 'x'), nullptr));
            QCOMPARE(readAll(target), QByteArray("01-FIS-1\r\n06-SON\r\n"));
        }
    }

    // A real file-size limit (as a quota or a small disk gives): the write
    // stops part way, and the part is taken back.
    void sizeLimit_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("room"); // bytes the limit leaves above the old file
        QTest::newRow("append 100 of 500") << Kind::Append << 100;
        QTest::newRow("append none") << Kind::Append << 0;
        QTest::newRow("replace") << Kind::Replace << 100;
        QTest::newRow("copy") << Kind::Copy << 100;
    }
    void sizeLimit()
    {
        QFETCH(Kind, kind);
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("HR111226.001"));
        const QByteArray old = "01-FIS-1\r\n06-SON\r\n";
        writePlain(target, old);
        // 50 × 10 = 500 bytes, more than any room a row leaves.
        const QByteArray block = QByteArray("02-SAT-x\r\n").repeated(50);
        writePlain(target + QStringLiteral(".kaynak"), block);
        // The old file is 18 bytes, so "append 100 of 500" sets a limit of 118: the append gets
        // 100 of its 500 bytes out before the limit stops it, and those must be taken back.
        QVERIFY(failsUnderSizeLimit(static_cast<rlim_t>(old.size() + room),
                                    [&] { return writeOnce(kind, target, block, nullptr); }));
        QCOMPARE(readAll(target), old);
        // Two files: the target and the copy's source.
        QCOMPARE(filesIn(dir.path()).size(), 2);
    }

    void missingPlaces_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("replace") << Kind::Replace;
        QTest::newRow("append") << Kind::Append;
        QTest::newRow("copy") << Kind::Copy;
    }
    void missingPlaces()
    {
        QFETCH(Kind, kind);
        QTemporaryDir dir;
        // The folder yok does not exist, so every kind must fail.
        const QString target = dir.filePath(QStringLiteral("yok/param.tkm"));
        QString error;
        QVERIFY(!writeOnce(kind, target, "x", &error));
        // The message starts with the file's name; for copy that may be the source's name,
        // param.tkm.kaynak.
        QVERIFY(error.startsWith(QStringLiteral("param.tkm")) || error.startsWith(QStringLiteral("param.tkm.kaynak")));
        // The missing folder is not created and no target appears.
        QVERIFY(!QFile::exists(target));
    }

    void replaceKeepsLinks()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("gercek.tkm"));
        const QString link = dir.filePath(QStringLiteral("param.tkm"));
        writePlain(real, "eski");
        QVERIFY(QFile::link(real, link));
        // Replacing through the link writes the file it points to, and the link stays a link.
        QVERIFY(DurableFile::replace(link, "yeni"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), QByteArray("yeni"));
    }

    void replaceKeepsPermissions()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("sifre.tkm"));
        writePlain(target, "eski");
        // Owner read and write only, so a new file given default permissions would differ.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        const QFile::Permissions before = QFile::permissions(target);
        QVERIFY(DurableFile::replace(target, "yeni"));
        QCOMPARE(QFile::permissions(target), before);
    }

    // A write under way never shows a name the accounting side looks for:
    // its temporary file starts with a dot, beside the target.
    void temporaryNameMatchesNoPattern()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("HR121226.001"));
        QStringList during;
        // At the sync step the temporary exists and the target does not yet, so the listing holds
        // the temporary alone.
        const DurableFile::FaultInjector previous = DurableFile::setFaultInjector([&](Op op) {
            if (op == Op::Sync)
                during = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            return 0;
        });
        QVERIFY(DurableFile::replace(target, "01-FIS-0001\r\n"));
        DurableFile::setFaultInjector(previous);
        QCOMPARE(during.size(), 1);
        // The name is a dot, the target's name and the marker, followed by further characters.
        QVERIFY2(during.at(0).startsWith(QStringLiteral(".HR121226.001.kasapro-")), qPrintable(during.at(0)));
        QVERIFY(DurableFile::isTemporaryName(during.at(0)));
        // After the rename only the target is left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("HR121226.001")});
    }

    void leftoversAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leftover");
        // A temporary as replace names it.
        QTest::newRow("temporary file") << ".HR121226.001.kasapro-u2vig2" << true;
        // Without the leading dot, the target name and marker still make it a leftover.
        QTest::newRow("one from before the dot") << "HR121226.001.kasapro-u2vig2" << true;
        QTest::newRow("movement file") << "HR121226.001" << false;
        QTest::newRow("fetched store waiting for its swap") << "URUN.dbs.kasapro-new" << false;
        // The marker with no target name before it is not a leftover.
        QTest::newRow("the mark alone") << ".kasapro-" << false;
        QTest::newRow("another register's file") << "HR121226.002" << false;
    }
    void leftoversAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(bool, leftover);
        QTemporaryDir dir;
        writePlain(dir.filePath(name), "x");
        QCOMPARE(DurableFile::isTemporaryName(name), leftover);
        // removeLeftovers returns how many files it removed.
        QCOMPARE(DurableFile::removeLeftovers(dir.path()), leftover ? 1 : 0);
        QCOMPARE(QFile::exists(dir.filePath(name)), !leftover);
        // One target's leftovers only: another register's are left alone.
        writePlain(dir.filePath(name), "x");
        QCOMPARE(DurableFile::removeLeftoversOf(dir.filePath(QStringLiteral("HR121226.002"))), 0);
        // Both leftover rows name HR121226.001, so only they give 1 here.
        QCOMPARE(DurableFile::removeLeftoversOf(dir.filePath(QStringLiteral("HR121226.001"))),
                 leftover && name.contains(QStringLiteral("HR121226.001")) ? 1 : 0);
    }
};

// No application object is created; these tests need none.
QTEST_APPLESS_MAIN(TestDurableFile)
#include "test_durable_file.moc"
