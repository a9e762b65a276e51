#include "customers/stock_search_index.h"

#include "config/localdb.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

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
    const QList<std::pair<QString, QVariantList>> steps = {
        {QStringLiteral("PRAGMA journal_mode=OFF"), {}},
        {QStringLiteral("ATTACH DATABASE ? AS u"), {urunDbs}},
        {QStringLiteral("BEGIN"), {}},
        {QStringLiteral("CREATE TABLE urun (rid INTEGER PRIMARY KEY, cinsi, ucinsi, ustkod, stkod)"), {}},
        {QStringLiteral("INSERT INTO urun SELECT rowid, cinsi, UPPER(cinsi), UPPER(stkod), stkod FROM u.kasa"), {}},
        // Name order with the upper-cased texts beside it: a walk in list
        // order filters without reading the products themselves.
        {QStringLiteral("CREATE INDEX urun_sira ON urun (cinsi, ucinsi, ustkod)"), {}},
        {QStringLiteral("CREATE INDEX urun_kod ON urun (stkod)"), {}},
        {QStringLiteral("CREATE VIRTUAL TABLE ara USING fts5(ucinsi, ustkod, content='urun', content_rowid='rid',"
                        " tokenize='trigram case_sensitive 1')"), {}},
        {QStringLiteral("INSERT INTO ara(ara) VALUES ('rebuild')"), {}},
        {QStringLiteral("CREATE TABLE bilgi (boyut INTEGER, zaman INTEGER)"), {}},
        {QStringLiteral("INSERT INTO bilgi VALUES (?, ?)"), {stamp.size, stamp.time}},
        {QStringLiteral("COMMIT"), {}},
        {QStringLiteral("DETACH DATABASE u"), {}},
    };
    {
        LocalDb db(fresh);
        for (const auto& [sql, params] : steps) {
            const DbRows done = db.run(sql, params);
            if (done.failed()) {
                // The half-built index is let go before its file is removed.
                db.close();
                QFile::remove(fresh);
                return fail(error, done.failure().message);
            }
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

bool refresh(const QString& urunDbs, QString* error)
{
    return isCurrent(urunDbs) || build(urunDbs, error);
}

} // namespace StockSearchIndex
