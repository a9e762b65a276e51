// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the stock searches on a product store of 1,000,000 rows: the time
// to the first screen of rows of a name and a code search, for a text that
// half the store holds and for one that a single product holds, through the
// search index and as the plain statement with a bare SQLite query on the
// same store. Run: scripts/bench.sh
#include "config/program_folder.h"
#include "customers/stock_search.h"
#include "customers/stock_search_index.h"
#include "product_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <iterator>
#include <map>

namespace {

constexpr int kProducts = 1'000'000;
constexpr int kScreen = 40; // rows that fill the list

const char* const kWords[] = {"Elma", "Süt", "Çikolata", "Peynir", "Şeker", "Defter", "Kalem", "Çay",
                              "Zeytin", "Ekmek", "Sabun", "Makarna", "Un", "Yoğurt", "Domates", "Pirinç"};

// Half the names hold an "A" (upper-cased), every name holds its own number.
QByteArray nameOf(int i)
{
    const char* word = kWords[i % 16];
    return QByteArray(word) + (i % 2 ? " Ürün " : " Paket ") + QByteArray::number(i).rightJustified(7, '0');
}

// One program folder with a large product store and its search index, made once.
const ProgramFolder& folder()
{
    static QTemporaryDir dir;
    static ProgramFolder f = [] {
        const ProgramFolder pf = fillProductStore(
            dir.path(), kProducts, "INSERT INTO kasa VALUES (?,?,?,'ADET',20,?,?,0,0,0,0,0,'','1')",
            [](sqlite3_stmt* st, int i) {
                const QByteArray code = "86" + QByteArray::number(i).rightJustified(11, '0');
                const QByteArray stock = "K" + QByteArray::number(i / 2).rightJustified(6, '0'); // two barcodes a code
                const QByteArray name = nameOf(i);
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, stock.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 4, 1 + (i % 10000) / 100.0);
                sqlite3_bind_double(st, 5, (i % 3) ? 1 + (i % 5000) / 100.0 : 0.0);
            });
        QElapsedTimer t;
        t.start();
        QString error;
        if (!StockSearchIndex::build(pf.urunDbs(), &error))
            std::fprintf(stderr, "index: %s\n", qPrintable(error));
        std::printf("Search index of %d products built in %.1f s (%.0f MB beside a %.0f MB store)\n", kProducts,
                    t.elapsed() / 1000.0, QFile(StockSearchIndex::pathFor(pf.urunDbs())).size() / 1e6,
                    QFile(pf.urunDbs()).size() / 1e6);
        return pf;
    }();
    return f;
}

struct Case {
    const char* text;
    bool byCode;
    bool onePerCode;
};
const Case kCases[] = {
    {"a", false, false},          // half the store
    {"0654321", false, false},    // a single product
    {"1", true, false},           // code: about half the store
    {"K327160", true, false},     // code: one stock code (two barcodes)
    {"a", false, true},           // each stock code once
    {"K327160", true, true},
    {"qz", false, false},         // two letters no product holds: the whole walk
};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

// The plain statement as a bare SQLite query (SQLite's own UPPER), up to the first screen.
void BM_Plain(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    const QByteArray path = folder().urunDbs().toUtf8();
    const QByteArray sql = StockSearch::plainStatement(c.byCode, c.onePerCode).toUtf8();
    const QByteArray pattern = QByteArray("%") + QString::fromUtf8(c.text).toUpper().toUtf8() + "%";
    state.SetLabel(std::string(c.text) + (c.byCode ? " code" : " name") + (c.onePerCode ? " once" : ""));
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, pattern.constData(), -1, SQLITE_TRANSIENT);
        for (int n = 0; n < kScreen && sqlite3_step(st) == SQLITE_ROW; ++n)
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_Plain)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMillisecond);

// The till's search: start and the first screen of rows, through the index
// or (`indexed` false) the plain statement.
void firstScreen(benchmark::State& state, const Case& c, bool indexed)
{
    StockSearch search(folder().urunDbs());
    QList<StockRow> rows;
    search.start({QString::fromUtf8(c.text), c.byCode, c.onePerCode, QStringLiteral("Fiyat1")}, nullptr);
    search.fetch(kScreen, &rows, nullptr);
    if (search.usesIndex() != indexed)
        state.SkipWithError(indexed ? "no index" : "the index was used");
    benchmark::DoNotOptimize(rows);
}

void BM_Search(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(std::string(c.text) + (c.byCode ? " code" : " name") + (c.onePerCode ? " once" : ""));
    for (auto _ : state)
        firstScreen(state, c, true);
}
BENCHMARK(BM_Search)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMillisecond);

// The till's search while the index is not there yet (a store just
// replaced): the plain statement through the store's own Turkish UPPER,
// against the bare query above that uses SQLite's ASCII one.
void BM_SearchBeforeIndex(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(std::string(c.text) + (c.byCode ? " code" : " name") + (c.onePerCode ? " once" : ""));
    const QString index = StockSearchIndex::pathFor(folder().urunDbs());
    QFile::rename(index, index + QStringLiteral(".kenar"));
    for (auto _ : state)
        firstScreen(state, c, false);
    QFile::rename(index + QStringLiteral(".kenar"), index);
}
BENCHMARK(BM_SearchBeforeIndex)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMillisecond);

// The same while an index is being built on the other core, as right after
// a store is swapped in: the build works on a copy of the store, so the
// search keeps taking the plain statement while competing with it.
void BM_SearchWhileIndexBuilds(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(std::string(c.text) + (c.byCode ? " code" : " name") + (c.onePerCode ? " once" : ""));
    static QTemporaryDir copyDir;
    static const QString copy = [] {
        const QString path = copyDir.filePath(QStringLiteral("URUN.dbs"));
        QFile::copy(folder().urunDbs(), path);
        return path;
    }();
    const QString index = StockSearchIndex::pathFor(folder().urunDbs());
    QFile::rename(index, index + QStringLiteral(".kenar"));
    std::atomic<bool> stop = false;
    std::thread builder([&stop] {
        while (!stop) {
            QFile::remove(StockSearchIndex::pathFor(copy));
            StockSearchIndex::build(copy, nullptr);
        }
    });
    // The build under way before the first search.
    while (!StockSearchIndex::buildProgress(copy))
        std::this_thread::yield();
    for (auto _ : state)
        firstScreen(state, c, false);
    stop = true;
    builder.join();
    QFile::rename(index + QStringLiteral(".kenar"), index);
}
BENCHMARK(BM_SearchWhileIndexBuilds)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Prints the runs and, at the end, each search against the plain statement of the same case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            if (const auto at = name.find("/real_time"); at != std::string::npos)
                name.erase(at);
            m_times[name] = {r.GetAdjustedRealTime(), r.report_label};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nFirst screen (%d rows) at %d products, against the plain statement:\n", kScreen, kProducts);
        for (const char* kind : {"BM_Search/", "BM_SearchBeforeIndex/", "BM_SearchWhileIndexBuilds/"}) {
            std::printf(" %s\n", kind);
            for (int i = 0; i < kCaseCount; ++i) {
                const auto plain = m_times.find("BM_Plain/" + std::to_string(i));
                const auto search = m_times.find(kind + std::to_string(i));
                if (plain == m_times.end() || search == m_times.end())
                    continue;
                std::printf("  %-22s search %8.2f ms   plain %8.2f ms   x%.3f\n", search->second.second.c_str(),
                            search->second.first, plain->second.first, search->second.first / plain->second.first);
            }
        }
        std::printf("Resident memory of the benchmark: %ld MB\n", residentKb() / 1024);
    }

private:
    std::map<std::string, std::pair<double, std::string>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    folder(); // build the store and its index before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
