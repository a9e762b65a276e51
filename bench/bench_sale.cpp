// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of a scan into a sale on a product store of 1,000,000 rows, on
// sales of 10, 1,000 and 4,000 lines, as a ratio against a prepared point
// lookup on a kept connection to the same store (and against a lookup that
// opens the store each time). Run: scripts/bench.sh
#include "config/localdb.h"
#include "config/program_folder.h"
#include "product_store.h"
#include "sales/product_lookup.h"
#include "sales/sale_model.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

constexpr int kProducts = 1'000'000;

QString barcodeOf(int i)
{
    return QStringLiteral("86") + QString::number(i).rightJustified(11, u'0');
}

// One program folder with a large product store, made once.
const ProgramFolder& folder()
{
    static QTemporaryDir dir;
    static ProgramFolder f = fillProductStore(
        dir.path(), kProducts, "INSERT INTO kasa VALUES (?,?,?,'ADET',?,?,0,0,0,0,0,?,?,'1')", [](sqlite3_stmt* st, int i) {
            const QByteArray code = barcodeOf(i).toUtf8();
            const QByteArray stock = ("S" + QByteArray::number(i / 2)); // two barcodes a stock code
            const QByteArray name = "Ürün " + QByteArray::number(i);
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, stock.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, i % 3 == 0 ? 1 : i % 3 == 1 ? 10 : 20);
            sqlite3_bind_double(st, 5, 1 + (i % 10000) / 100.0);
            sqlite3_bind_double(st, 6, (i % 7 == 0) ? 0.5 : 0.0);
            sqlite3_bind_int(st, 7, i % 1000);
        });
    return f;
}

int randomProduct()
{
    static std::mt19937 rng(42);
    return std::uniform_int_distribution<int>(0, kProducts - 1)(rng);
}

// The baseline: open the store, one indexed lookup by barcode, read the row, close.
void BM_BareIndexedLookup(benchmark::State& state)
{
    const QByteArray path = folder().urunDbs().toUtf8();
    for (auto _ : state) {
        const QByteArray code = barcodeOf(randomProduct()).toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from kasa where barkod=?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_BareIndexedLookup)->Unit(benchmark::kMicrosecond);

// The limit a scan is measured against: one statement prepared once on a
// connection kept open, bound, stepped and every column of the row read.
void BM_KeptConnectionLookup(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(folder().urunDbs().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select * from kasa where barkod=?", -1, &st, nullptr);
    for (auto _ : state) {
        const QByteArray code = barcodeOf(randomProduct()).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_KeptConnectionLookup)->Unit(benchmark::kMicrosecond);

// A scan (lookup, merge check, line build, totals) into a sale of
// state.range(0) lines; a line it added is taken off again, untimed, so the
// sale keeps its length.
void BM_ScanIntoSale(benchmark::State& state)
{
    const ProductLookup lookup(folder().urunDbs(), QStringLiteral("Genel"));
    Sale sale;
    const int lines = static_cast<int>(state.range(0));
    for (int i = 0; sale.rowCount() < lines; ++i)
        lookup.enterBarcode(sale, barcodeOf(i * 2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup.enterBarcode(sale, barcodeOf(randomProduct())));
        if (sale.rowCount() > lines) {
            state.PauseTiming();
            sale.setSelected(sale.rowCount() - 1);
            sale.removeSelected();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ScanIntoSale)->Arg(10)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_Totals1000Lines(benchmark::State& state)
{
    const ProductLookup lookup(folder().urunDbs(), QStringLiteral("Genel"));
    Sale sale;
    for (int i = 0; i < 1000; ++i)
        lookup.enterBarcode(sale, barcodeOf(i * 2));
    for (auto _ : state) {
        sale.computeTotals();
        benchmark::DoNotOptimize(sale.texts().grandTotal);
    }
}
BENCHMARK(BM_Totals1000Lines)->Unit(benchmark::kMicrosecond);

// Prints the runs and, at the end, each benchmark's processor time against
// the kept-connection lookup: on a machine shared with other work the wall
// time mostly measures the wait for a processor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            m_times[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // With --benchmark_repetitions the medians are compared.
        const bool repeated = m_times.count("BM_KeptConnectionLookup_median") > 0;
        const std::string suffix = repeated ? "_median" : "";
        const auto base = m_times.find("BM_KeptConnectionLookup" + suffix);
        if (base == m_times.end() || base->second <= 0)
            return;
        std::printf("\nProcessor time against a prepared lookup on a kept connection (%.1f us):\n", base->second);
        for (const auto& [name, t] : m_times) {
            if (!repeated || name.ends_with(suffix))
                std::printf("  %-36s %8.1f us  x%.2f\n", name.c_str(), t, t / base->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    folder(); // build the store before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
