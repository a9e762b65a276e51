// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/host_worker.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace {

// Prefers the server's own message over the driver's text, falling back to the driver's when the
// server gives none, so the texts shown to the user name the server's complaint where there is
// one.
QString errorText(const QSqlError& e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.driverText().trimmed() : db;
}

// Table names come from the program, never from a cashier; anything else
// is refused rather than spliced into SQL.
bool isTableName(const QString& name)
{
    // An empty name is refused; each character must be an ASCII letter, digit or '_', so letters
    // above 127 such as 'ş' fail even though isLetterOrNumber accepts them.
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    }
    return true;
}

// The query time-out is a statement attribute that Qt does not expose; the
// prepared statement's handle takes it before it runs.
void setQueryTimeout(QSqlQuery& query, int seconds)
{
    // Only a driver handle typed "void*" is taken as an ODBC statement; any other handle leaves
    // the query without a time-out rather than guessing.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "void*") != 0)
        return;
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    if (statement)
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
}

// "Set DateFormat dmy" belongs to SQL Server sessions; other servers
// would refuse it.
bool isSqlServer(const QSqlDatabase& db)
{
    // Any failure on the way (no driver, no handle, SQLGetInfo failing) gives false, so the
    // session setup is skipped instead of risking a refused statement.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "void*") != 0)
        return false;
    SQLHANDLE connection = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!connection || !SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length)))
        return false;
    return QString::fromLatin1(reinterpret_cast<const char*>(name)).contains(QLatin1String("SQL Server"));
}

bool runQuery(QSqlQuery& query, const QString& sql, int timeout, QString* error)
{
    // Forward-only, since every caller reads the rows once, in order.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (error)
            *error = errorText(query.lastError());
        return false;
    }
    // Set between prepare and exec: the statement handle exists only after prepare, and the
    // attribute must be on it before the statement runs.
    setQueryTimeout(query, timeout);
    if (!query.exec()) {
        if (error)
            *error = errorText(query.lastError());
        return false;
    }
    return true;
}

} // namespace

HostWorker::HostWorker(QString connectionPrefix)
    : m_prefix(std::move(connectionPrefix))
{
}

HostWorker::~HostWorker()
{
    for (HostDb db : {HostDb::Master, HostDb::Company, HostDb::Cari})
        drop(db);
}

QString HostWorker::connectionName(HostDb db) const
{
    // The prefix keeps each worker's names apart in Qt's connection list; "host1" with
    // HostDb::Cari (value 2) gives "host1-2".
    return m_prefix + u'-' + QString::number(static_cast<int>(db));
}

void HostWorker::drop(HostDb db)
{
    const QString name = connectionName(db);
    if (!QSqlDatabase::contains(name))
        return;
    {
        // This copy must be gone before removeDatabase, which is why it lives in its own block.
        QSqlDatabase conn = QSqlDatabase::database(name, false);
        conn.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool HostWorker::isOpen(HostDb db) const
{
    const QString name = connectionName(db);
    // Passing false looks the connection up without opening it, so a dropped or failed connection
    // counts as closed.
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

bool HostWorker::open(HostDb db, const HostSettings& settings, QString* error)
{
    drop(db);
    QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName(db));
    if (!conn.isValid()) {
        if (error)
            *error = QStringLiteral("ODBC sürücüsü yüklenemedi (QODBC)");
        return false;
    }
    // 4 seconds for master and company, 5 for the customer database; the one value fills both the
    // login and the connection time-out.
    const int seconds = hostTimeoutSeconds(db);
    conn.setDatabaseName(hostConnectionText(settings, hostDatabaseName(settings, db)));
    // Without the login time-out a server that accepts and never answers
    // holds the connection for minutes.
    conn.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(seconds));
    if (conn.open())
        return true;
    if (error)
        *error = errorText(conn.lastError());
    return false;
}

bool HostWorker::readTable(HostDb db, const HostTableRead& read, QList<QStringList>* rows, QString* error) const
{
    if (!isOpen(db)) {
        if (error)
            *error = QStringLiteral("Bağlantı açık değil");
        return false;
    }
    if (!isTableName(read.table)) {
        if (error)
            *error = QStringLiteral("Geçersiz tablo adı: ") + read.table;
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(connectionName(db), false));
    // The table name passed isTableName above, so only ASCII letters, digits and '_' reach the SQL
    // text.
    if (!runQuery(query, QStringLiteral("select * from ") + read.table, hostTimeoutSeconds(db), error))
        return false;
    // Columns are looked up once; a missing one fails the whole read before any row is taken.
    QList<int> indexes;
    const QSqlRecord record = query.record();
    for (const QString& column : read.columns) {
        const int i = record.indexOf(column);
        if (i < 0) {
            if (error)
                *error = read.table + QStringLiteral(": sütun bulunamadı: ") + column;
            return false;
        }
        indexes.append(i);
    }
    // Rows are appended to the caller's list; asking for {"KDVKISNO", "KDVKISORAN"} gives each row
    // as [number, rate].
    while (query.next()) {
        QStringList row;
        for (int i : indexes)
            row.append(query.value(i).toString());
        rows->append(row);
    }
    // An error while fetching ends next() like the last row would, so it is checked here to keep a
    // cut-short table from passing as whole.
    if (query.lastError().isValid()) {
        if (error)
            *error = errorText(query.lastError());
        return false;
    }
    return true;
}

bool HostWorker::readVatTable(QList<VatRate>* vat, QString* error) const
{
    QList<QStringList> rows;
    if (!readTable(HostDb::Master, {QStringLiteral("KDVKISIM"), {QStringLiteral("KDVKISNO"), QStringLiteral("KDVKISORAN")}},
                   &rows, error))
        return false;
    for (const QStringList& row : rows) {
        if (vat->size() == kMaxVatRows) {
            // The table holds 100 rows; a 101st is an out-of-range error.
            if (error)
                *error = QStringLiteral("Alt simge aralık dışında");
            return false;
        }
        // Column 0 is the division number and column 1 the rate, in the order readTable was asked
        // for them.
        vat->append({row.at(0), row.at(1)});
    }
    return true;
}

void HostWorker::connectAll(const HostSettings& settings, bool watch)
{
    HostConnectResult result;
    result.watch = watch;
    QString error;
    // Every run starts from new connections.
    drop(HostDb::Company);
    drop(HostDb::Cari);
    result.masterOpen = open(HostDb::Master, settings, &error);
    // Without master or the VAT table the run ends here: company and customer stay closed and one
    // error is recorded.
    if (!result.masterOpen || !readVatTable(&result.vat, &error)) {
        result.errors.append(error);
        emit connectFinished(result);
        return;
    }
    result.companyOpen = open(HostDb::Company, settings, &error);
    if (result.companyOpen) {
        const QSqlDatabase company = QSqlDatabase::database(connectionName(HostDb::Company), false);
        if (isSqlServer(company)) {
            QSqlQuery dateFormat(company);
            QString ignored;
            // Its outcome is ignored: a refused date format does not count against the company
            // connection.
            runQuery(dateFormat, QStringLiteral("Set DateFormat dmy"), hostTimeoutSeconds(HostDb::Company), &ignored);
        }
    } else {
        result.errors.append(error);
    }
    result.customersOpen = open(HostDb::Cari, settings, &error);
    // The database name is put before the text, since open's error alone would not say which
    // connection failed.
    if (!result.customersOpen)
        result.errors.append(QStringLiteral("ETA_TKM_CARI") + error);
    emit connectFinished(result);
}

void HostWorker::ping()
{
    // A closed company connection fails at once, with no statement; an open one must return a row
    // from "select 1" within the company time-out.
    bool ok = isOpen(HostDb::Company);
    if (ok) {
        QSqlQuery query(QSqlDatabase::database(connectionName(HostDb::Company), false));
        QString ignored;
        ok = runQuery(query, QStringLiteral("select 1"), hostTimeoutSeconds(HostDb::Company), &ignored) && query.next();
    }
    emit pinged(ok);
}

void HostWorker::readTables(quint64 id, HostDb db, const QList<HostTableRead>& reads)
{
    HostReadResult result;
    // Starts true, so an empty list of reads gives a complete result with no tables.
    result.complete = true;
    for (const HostTableRead& read : reads) {
        QList<QStringList> rows;
        // The failing table's rows are dropped: with reads A, B, C and B failing, tables holds
        // only A.
        if (!readTable(db, read, &rows, &result.error)) {
            result.complete = false;
            break;
        }
        result.tables.append(rows);
    }
    // The id goes back unchanged so the caller can match the answer to its request.
    emit tablesRead(id, result);
}
