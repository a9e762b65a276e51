// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_host.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

namespace {

// Builds the demo host's SQLite files. writeDb replaces one file with a fresh database holding the
// given tables, every column TEXT, all inside one transaction. makeDemoHost calls it for the
// master, the company and ETA_TKM_CARI databases in turn and stops at the first failure, leaving
// any files already written in place. demoHostServer gives the connection text whose {DB} part
// stands where a database name goes. fail stores the message only when `error` is given and
// returns false so callers can return it directly.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Each row is bound to the INSERT's parameters by position; a row with fewer values than columns
// leaves the remaining parameters unbound, which SQLite stores as NULL.
struct Table {
    const char* name;
    QStringList columns;
    QList<QStringList> rows;
};

bool writeDb(const QString& path, const QList<Table>& tables, QString* error)
{
    // Removing the old file first makes every run start from an empty database, so CREATE TABLE
    // never meets a table left from before.
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is owned before rc is checked, so it is closed on every return, including when
    // the open itself failed.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("Veritabanı oluşturulamadı: ") + path);
    // sqlite3_errmsg reports the connection's latest failure, so failSql must be called right
    // after the call that failed.
    auto failSql = [&] { return fail(error, QString::fromUtf8(sqlite3_errmsg(db.get())) + QStringLiteral(": ") + path); };
    // The whole file is one transaction; a failure returns without COMMIT and closing the
    // connection rolls the transaction back.
    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failSql();
    for (const Table& t : tables) {
        const QString name = QString::fromLatin1(t.name);
        // join puts " TEXT, " between columns and the final " TEXT" closes the last: {CARKOD,
        // CARUNVAN} on CARKART gives "CREATE TABLE CARKART (CARKOD TEXT, CARUNVAN TEXT)".
        const QString create = QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (")
            + t.columns.join(QStringLiteral(" TEXT, ")) + QStringLiteral(" TEXT)");
        if (sqlite3_exec(db.get(), create.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return failSql();
        // One placeholder per column: two columns make "INSERT INTO CARKART VALUES (?,?)".
        QStringList marks;
        for (int i = 0; i < t.columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        const QByteArray insert = (QStringLiteral("INSERT INTO ") + name + QStringLiteral(" VALUES (")
                                   + marks.join(u',') + u')').toUtf8();
        for (const QStringList& row : t.rows) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db.get(), insert.constData(), -1, &st, nullptr) != SQLITE_OK)
                return failSql();
            for (int i = 0; i < row.size(); ++i) {
                const QByteArray v = row.at(i).toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, since v is destroyed at the end
                // of each loop pass.
                sqlite3_bind_text(st, i + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
            const int step = sqlite3_step(st);
            // The statement is finalized before the result is checked, so the failing return does
            // not leave it open.
            sqlite3_finalize(st);
            if (step != SQLITE_DONE)
                return failSql();
        }
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failSql();
    return true;
}

// Turns nested literal lists into rows, decoding each value as UTF-8 so the Turkish letters
// survive.
QList<QStringList> rows(std::initializer_list<std::initializer_list<const char*>> list)
{
    QList<QStringList> out;
    for (const auto& r : list) {
        QStringList row;
        for (const char* v : r)
            row.append(QString::fromUtf8(v));
        out.append(row);
    }
    return out;
}

// Shared by the company database and ETA_TKM_CARI so both CARKART tables have the same columns.
const QStringList kCarkart = {QStringLiteral("CARKOD"), QStringLiteral("CARUNVAN")};

// The last code, 120.99.001, is the one the till's default settings name as its retail customer.
QList<QStringList> demoCustomers()
{
    return rows({{"120.01.001", "Yıldız Bakkaliyesi"}, {"120.01.002", "Özgür Kırtasiye Ltd. Şti."},
                 {"120.01.003", "Çağlar Gıda San. ve Tic. A.Ş."}, {"120.99.001", "Perakende Müşteri"}});
}

} // namespace

// For dir "/x" this gives "Driver=SQLite3;Database=/x/demo-host/{DB}.db"; {DB} is left as literal
// text.
QString demoHostServer(const QString& dir)
{
    return QStringLiteral("Driver=SQLite3;Database=") + QDir(dir).absoluteFilePath(QStringLiteral("demo-host"))
        + QStringLiteral("/{DB}.db");
}

bool makeDemoHost(const QString& dir, const QString& master, const QString& company, QString* error)
{
    const QString hostDir = QDir(dir).absoluteFilePath(QStringLiteral("demo-host"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(hostDir))
        return fail(error, QStringLiteral("Klasör oluşturulamadı: ") + hostDir);
    // "master" becomes <hostDir>/master.db, the same pattern demoHostServer gives.
    auto file = [&hostDir](const QString& db) -> QString { return hostDir + u'/' + db + QStringLiteral(".db"); };

    // The master database holds only KDVKISIM, four numbered rows.
    if (!writeDb(file(master), {
            {"KDVKISIM", {QStringLiteral("KDVKISNO"), QStringLiteral("KDVKISORAN")},
             rows({{"1", "0"}, {"2", "1"}, {"3", "10"}, {"4", "20"}})},
        }, error))
        return false;
    if (!writeDb(file(company), {
            {"DEPO", {QStringLiteral("DEPKOD"), QStringLiteral("DEPADI")},
             rows({{"01", "Merkez Depo"}, {"02", "Şube Depo"}, {"03", "İade Deposu"}})},
            {"STKFIYTIP", {QStringLiteral("STKFTFIYNO"), QStringLiteral("STKFTFIYADI")},
             rows({{"1", "Perakende Satış Fiyatı"}, {"2", "Toptan Satış Fiyatı"}, {"3", "Personel Fiyatı"}})},
            {"STKFISTIP", {QStringLiteral("STKFTNO"), QStringLiteral("STKFTKOD")},
             rows({{"1", "Perakende Satış Fişi"}, {"2", "Depolar Arası Sevk"}, {"3", "Sayım Fişi"}})},
            {"CARKART", kCarkart, demoCustomers()},
            {"CARFISTIP", {QStringLiteral("CARFTNO"), QStringLiteral("CARFTKOD")},
             rows({{"1", "Tahsilat Fişi"}, {"2", "Tediye Fişi"}, {"3", "Kredi Kartı Tahsilatı"}})},
            {"FATFISTIP", {QStringLiteral("FATFTNO"), QStringLiteral("FATFTKOD")},
             rows({{"1", "Perakende Satış Faturası"}, {"2", "Toptan Satış Faturası"}, {"3", "Satış İade Faturası"}})},
            {"PERSONEL", {QStringLiteral("PERKOD"), QStringLiteral("PERADSOYAD"), QStringLiteral("PEROZKOD")},
             rows({{"P001", "Ayşe Yılmaz", "1111"}, {"P002", "Mehmet Öztürk", "2222"}, {"P003", "Şule Çelik", "3333"}})},
        }, error))
        return false;
    // Gets the same CARKART rows as the company database.
    return writeDb(file(QStringLiteral("ETA_TKM_CARI")), {{"CARKART", kCarkart, demoCustomers()}}, error);
}
