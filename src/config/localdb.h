// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// Why an open, a statement or a step failed. Callers tell a store that
// could not be reached (missing, locked, not a database) from one statement
// that failed in a store that was reached.
struct DbFailure {
    enum Kind { StoreUnreachable, StatementFailed };
    Kind kind = StatementFailed;
    QString message;
};

// The rows of one statement, read forward: field by name, end test, next.
// A run or a step that failed leaves the rows at their end and keeps why.
class DbRows {
public:
    DbRows() = default;

    bool eof() const { return !m_statement || m_done; }
    void next();
    bool failed() const { return m_failure.has_value(); }
    // Says why when failed(); empty otherwise.
    DbFailure failure() const { return m_failure.value_or(DbFailure{}); }

    // True when there is a current row and it has every column in `names`;
    // otherwise false, and `error` names the first one that is missing.
    bool hasFields(const QStringList& names, QString* error = nullptr) const;
    // Column by name or alias, without regard to letter case. A missing row
    // or column reads as NULL: hasFields() tells them apart.
    QVariant field(const QString& name) const;
    QString text(const QString& name) const;
    // Numbers stored as numbers, or as Turkish number text; nullopt for NULL,
    // a missing column or a value that is not a number.
    std::optional<double> number(const QString& name) const;

    // The position of column `name` (letter case ignored) in the current
    // row, or -1; the same by position below, without a search by name (a
    // position of -1 reads as NULL).
    int columnIndex(const QString& name) const;
    QVariant field(int column) const;
    QString text(int column) const;
    std::optional<double> number(int column) const;

private:
    friend class LocalDb;
    friend class DbStatement;
    DbRows(std::shared_ptr<sqlite3> db, std::shared_ptr<sqlite3_stmt> statement, bool done);
    explicit DbRows(DbFailure failure) : m_failure(std::move(failure)) {}

    std::shared_ptr<sqlite3> m_db;
    std::shared_ptr<sqlite3_stmt> m_statement;
    bool m_done = true;
    std::optional<DbFailure> m_failure;
};

// One statement prepared once and run again with new values. The rows of a
// run are read before the next run, which starts them over; done() ends the
// read so the store is not held between runs.
class DbStatement {
public:
    DbStatement() = default;
    bool isReady() const { return m_statement != nullptr; }
    // Why the statement could not be prepared.
    DbFailure failure() const { return m_failure.value_or(DbFailure{}); }
    DbRows run(const QVariantList& params);
    void done();
    // The position of the result column `name` (letter case ignored), or -1.
    int column(const QString& name) const;
    // Changes whenever SQLite had to prepare the statement again (the
    // table changed), so positions read before may have moved.
    int schemaVersion() const;

private:
    friend class LocalDb;
    std::shared_ptr<sqlite3> m_db;
    std::shared_ptr<sqlite3_stmt> m_statement;
    std::optional<DbFailure> m_failure;
};

// The connection to one .dbs file: bind, run, release. It never creates a
// file: opening a missing store is a failure. Values are always bound as
// parameters ("?"), never spliced into the SQL text. UPPER() in SQL
// upper-cases by Turkish rules. Nothing here throws.
class LocalDb {
public:
    LocalDb() = default;
    // A failed open is kept and given by every run, so a caller may check
    // the rows alone.
    explicit LocalDb(const QString& path) { open(path); }
    ~LocalDb() { close(); }
    LocalDb(const LocalDb&) = delete;
    LocalDb& operator=(const LocalDb&) = delete;

    // Binds to the file; an open while bound rebinds.
    bool open(const QString& path, DbFailure* failure = nullptr);
    // A SELECT gives its rows; other statements take effect at once and give
    // no rows. Check failed() on what comes back.
    DbRows run(const QString& sql, const QVariantList& params = {});
    // A statement to run many times; check isReady() on what comes back.
    DbStatement prepare(const QString& sql);
    // Releases the file; harmless when not bound. Rows already handed out
    // stay readable until they go.
    void close();

    bool isOpen() const { return m_db != nullptr; }
    qint64 lastInsertId() const;
    int changes() const;

private:
    std::shared_ptr<sqlite3> m_db;
    std::optional<DbFailure> m_openFailure;
};
