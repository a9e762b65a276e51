// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/stock_search_index.h"

#include "config/localdb.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

struct Stamp {
    qint64 size = -1;
    qint64 time = -1;
};

Stamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The build under way, for the stock window on the other thread.
QMutex progressLock;
QString progressStore;
int progressPercent = 0;

void setProgress(const QString& urunDbs, int percent)
{
    const QMutexLocker lock(&progressLock);
    progressStore = urunDbs;
    progressPercent = percent;
}

// Plain searches under way; a build waits for them between its pieces, but
// never longer than a while, so a search left open cannot stop it for good.
QMutex searchLock;
QWaitCondition searchesDone;
int plainSearches = 0;
constexpr int kLongestWaitMs = 3000;

void yieldToSearches()
{
    QMutexLocker lock(&searchLock);
    if (plainSearches > 0)
        searchesDone.wait(&searchLock, kLongestWaitMs);
}

// Ends the progress however the build ends.
struct ProgressScope {
    explicit ProgressScope(const QString& urunDbs) { setProgress(urunDbs, 0); }
    ~ProgressScope() { setProgress(QString(), 0); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

// The row numbers of the store cut into pieces, so that the build can say
// how far it has come between two statements.
bool rowRanges(LocalDb& db, int pieces, QList<std::pair<qint64, qint64>>* ranges, QString* error)
{
    const DbRows span = db.run(QStringLiteral("select min(rowid) as ilk, max(rowid) as son from u.kasa"));
    if (span.failed()) {
        *error = span.failure().message;
        return false;
    }
    if (span.eof() || span.field(QStringLiteral("ilk")).isNull())
        return true;
    const qint64 first = span.field(QStringLiteral("ilk")).toLongLong();
    const qint64 last = span.field(QStringLiteral("son")).toLongLong();
    const qint64 step = std::max<qint64>(1, (last - first) / pieces + 1);
    for (qint64 from = first; from <= last; from += step)
        ranges->append({from, std::min(last, from + step - 1)});
    return true;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace StockSearchIndex {

QString pathFor(const QString& urunDbs)
{
    QString path = urunDbs;
    if (path.endsWith(QLatin1String(".dbs"), Qt::CaseInsensitive))
        path.chop(4);
    return path + QStringLiteral(".idx");
}

bool isCurrent(const QString& urunDbs)
{
    const Stamp now = stampOf(urunDbs);
    if (now.size < 0 || !QFileInfo(pathFor(urunDbs)).isFile())
        return false;
    LocalDb db(pathFor(urunDbs));
    // A failed read gives no rows: the index is then not current.
    const DbRows rows = db.run(QStringLiteral("select boyut, zaman from bilgi"));
    return !rows.eof() && rows.field(QStringLiteral("boyut")).toLongLong() == now.size
        && rows.field(QStringLiteral("zaman")).toLongLong() == now.time;
}

bool build(const QString& urunDbs, QString* error)
{
    // The stamp is taken before the rows are read: a store replaced while
    // the index is built leaves a stamp that no longer fits.
    const Stamp stamp = stampOf(urunDbs);
    if (stamp.size < 0)
        return fail(error, QStringLiteral("Ürün veritabanı bulunamadı: ") + urunDbs);
    const QString target = pathFor(urunDbs);
    const QString fresh = target + QStringLiteral(".yeni");
    QFile::remove(fresh);
    {
        QFile empty(fresh);
        if (!empty.open(QIODevice::WriteOnly))
            return fail(error, QStringLiteral("Arama dizini yazılamadı: ") + fresh);
    }
    const ProgressScope progress(urunDbs);
    using Step = std::pair<QString, QVariantList>;
    const QList<Step> opening = {
        {QStringLiteral("PRAGMA journal_mode=OFF"), {}},
        {QStringLiteral("ATTACH DATABASE ? AS u"), {urunDbs}},
        {QStringLiteral("BEGIN"), {}},
        {QStringLiteral("CREATE TABLE urun (rid INTEGER PRIMARY KEY, cinsi, ucinsi, ustkod, stkod)"), {}},
    };
    const QString copyRows = QStringLiteral(
        "INSERT INTO urun SELECT rowid, cinsi, UPPER(cinsi), UPPER(stkod), stkod FROM u.kasa"
        " WHERE rowid BETWEEN ? AND ?");
    const QList<Step> ordering = {
        // Name order with the upper-cased texts beside it: a walk in list
        // order filters without reading the products themselves.
        {QStringLiteral("CREATE INDEX urun_sira ON urun (cinsi, ucinsi, ustkod)"), {}},
        {QStringLiteral("CREATE INDEX urun_kod ON urun (stkod)"), {}},
        {QStringLiteral("CREATE VIRTUAL TABLE ara USING fts5(ucinsi, ustkod, content='urun', content_rowid='rid',"
                        " tokenize='trigram case_sensitive 1')"), {}},
    };
    // Filling the trigram table row range by row range gives the same
    // table as a rebuild, with a progress between the pieces.
    const QString fillTrigrams = QStringLiteral(
        "INSERT INTO ara(rowid, ucinsi, ustkod) SELECT rid, ucinsi, ustkod FROM urun WHERE rid BETWEEN ? AND ?");
    const QList<Step> closing = {
        {QStringLiteral("CREATE TABLE bilgi (boyut INTEGER, zaman INTEGER)"), {}},
        {QStringLiteral("INSERT INTO bilgi VALUES (?, ?)"), {stamp.size, stamp.time}},
        {QStringLiteral("COMMIT"), {}},
        {QStringLiteral("DETACH DATABASE u"), {}},
    };
    {
        LocalDb db(fresh);
        QString failure;
        auto run = [&db, &failure](const Step& step) {
            yieldToSearches();
            const DbRows done = db.run(step.first, step.second);
            if (done.failed())
                failure = done.failure().message;
            return !done.failed();
        };
        // Shares of the whole time, measured on a large store: copying with
        // the upper-cased texts, the two orders, the trigram table.
        constexpr int kPieces = 100, kCopied = 30, kOrdered = 45;
        bool ok = std::all_of(opening.begin(), opening.end(), run);
        QList<std::pair<qint64, qint64>> ranges;
        ok = ok && rowRanges(db, kPieces, &ranges, &failure);
        for (qsizetype i = 0; ok && i < ranges.size(); ++i) {
            ok = run({copyRows, {ranges[i].first, ranges[i].second}});
            setProgress(urunDbs, int(kCopied * (i + 1) / ranges.size()));
        }
        ok = ok && std::all_of(ordering.begin(), ordering.end(), run);
        setProgress(urunDbs, kOrdered);
        for (qsizetype i = 0; ok && i < ranges.size(); ++i) {
            ok = run({fillTrigrams, {ranges[i].first, ranges[i].second}});
            setProgress(urunDbs, int(kOrdered + (99 - kOrdered) * (i + 1) / ranges.size()));
        }
        ok = ok && std::all_of(closing.begin(), closing.end(), run);
        if (!ok) {
            // The half-built index is let go before its file is removed.
            db.close();
            QFile::remove(fresh);
            return fail(error, failure);
        }
    }
    // rename() replaces the old index in one step; a search that has it
    // open keeps reading the old file.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(fresh);
        return fail(error, QStringLiteral("Arama dizini yazılamadı: ") + target);
    }
    return true;
}

std::optional<int> buildProgress(const QString& urunDbs)
{
    const QMutexLocker lock(&progressLock);
    if (progressStore.isEmpty() || progressStore != urunDbs)
        return std::nullopt;
    return progressPercent;
}

bool refresh(const QString& urunDbs, QString* error)
{
    return isCurrent(urunDbs) || build(urunDbs, error);
}

std::optional<std::pair<QString, QString>> buildForFetched(const QString& fetchedUrun, const QString& urunDbs)
{
    if (!build(fetchedUrun, nullptr))
        return std::nullopt;
    return std::make_pair(pathFor(fetchedUrun), pathFor(urunDbs));
}

PlainSearchScope::PlainSearchScope()
{
    const QMutexLocker lock(&searchLock);
    ++plainSearches;
}

PlainSearchScope::~PlainSearchScope()
{
    const QMutexLocker lock(&searchLock);
    if (--plainSearches == 0)
        searchesDone.wakeAll();
}

} // namespace StockSearchIndex
