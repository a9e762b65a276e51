// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the copy into the shared folder after one more sale: 21 days
// of movement files (about 26 MB), today's grown by one block. "every file"
// copies all 21 as the exchange did before; "changed files" is the
// exchange's copy, which skips what it already sent. Run on a slow share:
//   LD_PRELOAD=build-bench/bench/libbench_slowfs.so SLOWFS_DELAY_MS=2
//     SLOWFS_PREFIX=$PWD/bench-share build-bench/bin/bench_exchange
// (scripts/bench.sh does this).
#include "records/exchange.h"
#include "records/movement_file.h"
#include "shell/durable_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kRegister = QStringLiteral("001");
const QDate kToday(2026, 12, 11);
constexpr qint64 kFileBytes = 1260 * 1024;

QString sharedDir()
{
    const QByteArray prefix = qgetenv("SLOWFS_PREFIX");
    const QString dir = prefix.isEmpty() ? QDir::currentPath() + QStringLiteral("/bench-share") : QString::fromLocal8Bit(prefix);
    QDir().mkpath(dir);
    return dir;
}

QString localDir()
{
    static QTemporaryDir dir(QStringLiteral("bench-exchange-XXXXXX"));
    static const bool written = [] {
        const QByteArray block = QByteArray("01-FIS-0001-11.12.2026 10:00:00\r\n").repeated(64);
        for (int day = 0; day < Exchange::kDaysSent; ++day) {
            QFile f(dir.filePath(MovementFile::fileName(kToday.addDays(-day), kRegister)));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write the movement files");
            while (f.size() < kFileBytes)
                f.write(block);
            f.close();
            // Older days were written long ago.
            if (day > 0 && f.open(QIODevice::ReadWrite))
                f.setFileTime(QDateTime::currentDateTime().addDays(-day), QFileDevice::FileModificationTime);
        }
        return true;
    }();
    Q_UNUSED(written);
    return dir.path();
}

void appendSale()
{
    QFile f(localDir() + u'/' + MovementFile::fileName(kToday, kRegister));
    if (f.open(QIODevice::Append))
        f.write("01-FIS-0002-11.12.2026 10:01:00\r\n03-TOP-12,50\r\n");
}

void BM_EveryFile(benchmark::State& state)
{
    const QString shared = sharedDir() + QStringLiteral("/every");
    QDir().mkpath(shared);
    for (auto _ : state) {
        state.PauseTiming();
        appendSale();
        state.ResumeTiming();
        for (int day = 0; day < Exchange::kDaysSent; ++day) {
            const QString name = MovementFile::fileName(kToday.addDays(-day), kRegister);
            DurableFile::removeLeftoversOf(shared + u'/' + name);
            if (!DurableFile::copyReplacing(localDir() + u'/' + name, shared + u'/' + name))
                state.SkipWithError("copy failed");
        }
    }
}
BENCHMARK(BM_EveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangedFiles(benchmark::State& state)
{
    const QString shared = sharedDir() + QStringLiteral("/changed");
    QDir().mkpath(shared);
    Exchange::sendMovementFiles(localDir(), shared, kRegister, kToday); // the run's first, whole copy
    for (auto _ : state) {
        state.PauseTiming();
        appendSale();
        state.ResumeTiming();
        if (Exchange::sendMovementFiles(localDir(), shared, kRegister, kToday).isEmpty())
            state.SkipWithError("today's file was not copied");
    }
}
BENCHMARK(BM_ChangedFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
