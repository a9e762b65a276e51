// SPDX-License-Identifier: GPL-3.0-or-later
// The movement files' copy into the shared folder skips what it already
// sent; the shared folder must still end byte for byte as copying every file
// every time leaves it, whatever happens between the runs: appends, a cut
// back, the shared copy removed or rewritten, a copy cut off by a fault.
#include "records/exchange.h"
#include "records/movement_file.h"
#include "shell/durable_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

const QString kRegister = QStringLiteral("001");
const QDate kToday(2026, 12, 11);

QString dayFile(int daysAgo)
{
    return MovementFile::fileName(kToday.addDays(-daysAgo), kRegister);
}

// Every file of a folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> contentsOf(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            files.insert(info.fileName(), f.readAll());
    }
    return files;
}

// Today's rule before the change: every file, every time, whole.
void copyEverything(const QString& local, const QString& shared)
{
    for (int day = 0; day < Exchange::kDaysSent; ++day) {
        const QString source = local + u'/' + dayFile(day);
        if (!QFileInfo(source).isFile())
            continue;
        DurableFile::removeLeftoversOf(shared + u'/' + dayFile(day));
        DurableFile::copyReplacing(source, shared + u'/' + dayFile(day));
    }
}

// A file's time set well in the past and moved on with every change, as a
// file last written minutes or days ago looks.
void stampAt(const QString& path, qint64 seconds)
{
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime);
}

} // namespace

class TestExchangeCopies : public QObject {
    Q_OBJECT

private slots:
    void unchangedFilesAreNotCopiedAgain()
    {
        QTemporaryDir local, shared;
        for (int day = 0; day < 3; ++day) {
            QFile f(local.filePath(dayFile(day)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("01-FIS\r\n") > 0);
            f.close();
            stampAt(f.fileName(), 1700000000 + day);
        }
        QCOMPARE(Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday).size(), 3);
        QVERIFY(Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday).isEmpty());

        QFile today(local.filePath(dayFile(0)));
        QVERIFY(today.open(QIODevice::Append) && today.write("03-TOP\r\n") > 0);
        today.close();
        stampAt(today.fileName(), 1700000100);
        QCOMPARE(Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday), QStringList{dayFile(0)});

        // A shared copy taken away by the accounting side comes back.
        QVERIFY(QFile::remove(shared.filePath(dayFile(2))));
        QCOMPARE(Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday), QStringList{dayFile(2)});
    }

    // A file written just now may change again within the file system's
    // clock tick: it is copied every time until it has settled.
    void freshFilesAreAlwaysCopied()
    {
        QTemporaryDir local, shared;
        QFile f(local.filePath(dayFile(0)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("01-FIS\r\n") > 0);
        f.close();
        QCOMPARE(Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday).size(), 1);
        QCOMPARE(Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday).size(), 1);
    }

    // Generated histories: after every run the shared folder equals the one
    // that copying everything leaves.
    void sharedFolderMatchesCopyingEverything()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        for (int history = 0; history < 15; ++history) {
            QTemporaryDir local, shared, reference;
            qint64 clock = 1700000000;
            QStringList steps;
            for (int step = 0; step < 30; ++step) {
                const int day = random.bounded(Exchange::kDaysSent + 2);
                const QString source = local.filePath(dayFile(day));
                const QString target = shared.filePath(dayFile(day));
                switch (random.bounded(7)) {
                case 0:
                case 1: { // a sale appended
                    QFile f(source);
                    QVERIFY(f.open(QIODevice::Append));
                    f.write(QByteArray::number(random.generate()) + "\r\n");
                    f.close();
                    stampAt(source, ++clock);
                    steps << QStringLiteral("append %1").arg(day);
                    break;
                }
                case 2: { // a failed save cut back to the length before it
                    QFile f(source);
                    if (f.size() > 2) {
                        QVERIFY(f.resize(f.size() - 2));
                        stampAt(source, ++clock);
                    }
                    steps << QStringLiteral("cut %1").arg(day);
                    break;
                }
                case 3: // the accounting side took the shared copy away
                    QFile::remove(target);
                    steps << QStringLiteral("remove shared %1").arg(day);
                    break;
                case 4: { // or wrote something else over it
                    QFile f(target);
                    if (f.exists() && f.open(QIODevice::WriteOnly)) {
                        f.write("ELLE YAZILDI\r\n");
                        f.close();
                        stampAt(target, ++clock); // another program, at another moment
                    }
                    steps << QStringLiteral("overwrite shared %1").arg(day);
                    break;
                }
                case 5: { // a copy cut off half-way: the next run must repair it
                    int writes = 0;
                    const DurableFile::FaultInjector before = DurableFile::setFaultInjector(
                        [&writes](DurableFile::Op op) { return op == DurableFile::Op::Write && writes++ > 0 ? ENOSPC : 0; });
                    Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday);
                    DurableFile::setFaultInjector(before);
                    steps << QStringLiteral("send with full disk");
                    continue; // the reference never saw this run
                }
                default:
                    break;
                }
                Exchange::sendMovementFiles(local.path(), shared.path(), kRegister, kToday);
                copyEverything(local.path(), reference.path());
                steps << QStringLiteral("send");
                if (contentsOf(shared.path()) != contentsOf(reference.path()))
                    QFAIL(qPrintable(QStringLiteral("seed %1, history %2: %3").arg(seed).arg(history).arg(steps.join(u", "))));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestExchangeCopies)
#include "test_exchange_copies.moc"
