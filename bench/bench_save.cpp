// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one whole save (a ten-line sale with its number, note, day's
// total, block and POS file) against the least a save can cost on the same
// disk: one append of the block and an fdatasync. The counters give the
// flushes of a save (file syncs and folder syncs). Run: scripts/bench.sh
#include "config/program_folder.h"
#include "folder_setup.h"
#include "records/checkout.h"
#include "records/daily_totals.h"
#include "shell/clock.h"
#include "shell/durable_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const ProgramFolder& folder()
{
    static QTemporaryDir dir(QStringLiteral("bench-save-XXXXXX")); // on the working disk, not /tmp's tmpfs
    static ProgramFolder f = [] {
        SetupOptions options;
        options.overwrite = true;
        options.demoData = false;
        if (QString error; !setupProgramFolder(dir.path(), options, &error))
            qFatal("%s", qPrintable(error));
        return ProgramFolder(dir.path());
    }();
    return f;
}

MovementFile::SaleRecord tenLineSale(int number)
{
    MovementFile::SaleRecord sale;
    sale.fisno = QString::number(number).rightJustified(4, u'0');
    sale.when = Clock::now();
    for (int i = 0; i < 10; ++i) {
        SaleLine line;
        line[ColStockCode] = QStringLiteral("K%1").arg(i, 6, 10, QChar(u'0'));
        line[ColBarcode] = QStringLiteral("86900000%1").arg(i, 5, 10, QChar(u'0'));
        line[ColName] = QStringLiteral("Ürün %1").arg(i);
        line[ColDepartment] = QStringLiteral("1");
        line[ColVat] = QStringLiteral("20");
        line[ColUnitPrice] = QStringLiteral("12,50");
        line[ColQuantity] = QStringLiteral("1");
        line[ColDiscountTotal] = QStringLiteral("0,00");
        line[ColLineTotal] = QStringLiteral("12,50");
        line[ColPlu] = QStringLiteral("1");
        sale.lines.append(line);
    }
    sale.grandTotal = QStringLiteral("125,00");
    sale.cash = QStringLiteral("125,00");
    sale.card = QStringLiteral("0,00");
    return sale;
}

void BM_AppendAndSync(benchmark::State& state)
{
    const QByteArray block = MovementFile::saleBlock(tenLineSale(1));
    const QByteArray path = QFile::encodeName(folder().file(QStringLiteral("bare.txt")));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, block.constData(), size_t(block.size())) != block.size() || ::fdatasync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
}
BENCHMARK(BM_AppendAndSync)->Unit(benchmark::kMillisecond);

void BM_WholeSave(benchmark::State& state)
{
    const Checkout checkout(folder(), QStringLiteral("001"));
    int number = 1;
    int fileSyncs = 0, folderSyncs = 0, saves = 0;
    const DurableFile::FaultInjector before = DurableFile::setFaultInjector([&](DurableFile::Op op) {
        fileSyncs += op == DurableFile::Op::Sync;
        folderSyncs += op == DurableFile::Op::FolderSync; // the folder's open and its fsync
        return 0;
    });
    for (auto _ : state) {
        Checkout::Request request;
        request.sale = tenLineSale(number++);
        request.dailyTotal = DailyTotals::Kind::Cash;
        request.amount = Money::fromKurus(12500);
        request.posFile = Checkout::PosFileJob{QStringLiteral("nakit"), QStringLiteral("3")};
        if (!checkout.record(request).recorded)
            state.SkipWithError("save failed");
        ++saves;
    }
    DurableFile::setFaultInjector(before);
    state.counters["file_syncs"] = double(fileSyncs) / saves;
    state.counters["folder_syncs"] = double(folderSyncs) / 2 / saves;
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
