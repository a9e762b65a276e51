// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"

#include "shell/numbers.h"
#include "shell/textcodec.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Upper-cases UTF-8 text by Turkish rules straight into the result buffer:
// ASCII and the Latin-1 and Turkish letters of product names need no
// conversion to QString (a search before the index is built runs this on
// every row). False for any other character: the caller then takes the
// general road, which gives the same bytes for these letters.
bool upperTurkishFast(const unsigned char* in, int len, unsigned char* out, int* outLen)
{
    // o counts output bytes. Only 'i' grows (one byte to two), so the caller's buffer of 2 × len +
    // 1 bytes always suffices.
    int o = 0;
    for (int i = 0; i < len; ++i) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            if (c == 'i') { // i -> İ (U+0130)
                out[o++] = 0xC4;
                out[o++] = 0xB0;
            } else {
                // ASCII a–z move to A–Z by subtracting 0x20; every other ASCII byte is copied.
                out[o++] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 0x20) : c;
            }
            continue;
        }
        // A lead byte at the very end means a cut-off sequence; the general road handles it.
        if (i + 1 >= len)
            return false;
        const unsigned char d = in[i + 1];
        // Example: é is C3 A9 and becomes C3 89, which is É. Second bytes below A0 are capitals
        // already and are copied; ÿ (C3 BF) lies outside this range and takes the general road.
        if (c == 0xC3 && d >= 0x80 && d <= 0xBE) {
            // U+00C0..U+00FE: the small letters are their capitals + 0x20, but for ÷ (U+00F7).
            out[o++] = c;
            out[o++] = (d >= 0xA0 && d != 0xB7) ? static_cast<unsigned char>(d - 0x20) : d;
        } else if (c == 0xC2 && d >= 0x80 && d <= 0xBF && d != 0xB5) {
            // U+0080..U+00BF: signs without case (µ has a Greek capital: general road).
            out[o++] = c;
            out[o++] = d;
        } else if ((c == 0xC4 || c == 0xC5) && (d == 0x9E || d == 0x9F)) {
            // ğ (C4 9F) and ş (C5 9F) have their capitals at 9E; Ğ and Ş already at 9E stay as
            // they are.
            out[o++] = c; // ğ -> Ğ, ş -> Ş
            out[o++] = 0x9E;
        } else if (c == 0xC4 && d == 0xB0) {
            out[o++] = c; // İ stays
            out[o++] = d;
        } else if (c == 0xC4 && d == 0xB1) {
            // Two input bytes give one output byte here, so the output can be shorter than the
            // input.
            out[o++] = 'I'; // ı -> I
        } else {
            return false;
        }
        // Skips the second byte of the pair just handled.
        ++i;
    }
    *outLen = o;
    return true;
}

void turkishUpper(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // NULL in gives NULL out, as the built-in UPPER does.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* raw = sqlite3_value_text(argv[0]);
    const int len = sqlite3_value_bytes(argv[0]);
    // One allocation, handed to SQLite: no letter grows by more than one byte.
    auto* out = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(len) * 2 + 1));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    int outLen = 0;
    if (upperTurkishFast(raw, len, out, &outLen)) {
        // Passing sqlite3_free hands the buffer to SQLite, which frees it when done, so no copy is
        // made.
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(out), outLen, sqlite3_free);
        return;
    }
    // The fast path refused a character: its buffer is freed and the whole value goes through
    // QString and the Turkish case rules. SQLITE_TRANSIENT makes SQLite copy the bytes, since
    // `upper` dies on return.
    sqlite3_free(out);
    const QByteArray upper =
        TextCodec::trUpper(QString::fromUtf8(reinterpret_cast<const char*>(raw), len)).toUtf8();
    sqlite3_result_text(ctx, upper.constData(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
}

QString errorText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void bindAll(sqlite3_stmt* raw, const QVariantList& params)
{
    // SQLite numbers its parameters from 1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        switch (v.typeId()) {
        // An invalid QVariant binds as SQL NULL.
        case QMetaType::UnknownType:
            sqlite3_bind_null(raw, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        // Unsigned ints and bools are bound as 64-bit integers, bools as 0 or 1.
        case QMetaType::Bool:
            sqlite3_bind_int64(raw, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(raw, i + 1, v.toDouble());
            break;
        // Every other type is bound as UTF-8 text; a null value of any such type binds as NULL.
        default: {
            if (v.isNull()) {
                sqlite3_bind_null(raw, i + 1);
                break;
            }
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(raw, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

DbFailure prepareFailure(int rc, sqlite3* db)
{
    // At prepare time, a file that is not a database, is corrupt, is busy or cannot be opened
    // means the store itself is out of reach; a syntax error or a missing table is the statement's
    // own failure.
    const auto kind = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_BUSY || rc == SQLITE_CANTOPEN)
        ? DbFailure::StoreUnreachable : DbFailure::StatementFailed;
    return DbFailure{kind, errorText(db)};
}

DbFailure stepFailure(int rc, sqlite3* db)
{
    // At step time, busy, locked and I/O errors mean the store is out of reach; constraint and
    // similar errors belong to the statement.
    const auto kind = (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_IOERR)
        ? DbFailure::StoreUnreachable : DbFailure::StatementFailed;
    return DbFailure{kind, errorText(db)};
}

} // namespace

DbRows::DbRows(std::shared_ptr<sqlite3> db, std::shared_ptr<sqlite3_stmt> statement, bool done)
    : m_db(std::move(db)), m_statement(std::move(statement)), m_done(done)
{
}

void DbRows::next()
{
    // Stepping past the end does nothing, so a recorded failure is never overwritten.
    if (eof())
        return;
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        return;
    // Any result other than a row ends the rows; only a result that is not SQLITE_DONE is also
    // recorded as a failure.
    m_done = true;
    if (rc != SQLITE_DONE)
        m_failure = DbFailure{DbFailure::StatementFailed, errorText(m_db.get())};
}

int DbRows::columnIndex(const QString& name) const
{
    // With no current row the answer is -1, which field(int) reads as NULL.
    if (eof())
        return -1;
    const int n = sqlite3_column_count(m_statement.get());
    for (int i = 0; i < n; ++i) {
        // Names are compared case-insensitively on every call, in a linear scan of the columns.
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool DbRows::hasFields(const QStringList& names, QString* error) const
{
    if (eof()) {
        // Without a row, the message names the first requested field.
        if (error)
            *error = QStringLiteral("Geçerli kayıt yok: ") + names.value(0);
        return false;
    }
    for (const QString& name : names) {
        if (columnIndex(name) < 0) {
            if (error)
                *error = QStringLiteral("Alan bulunamadı: ") + name;
            return false;
        }
    }
    return true;
}

QVariant DbRows::field(const QString& name) const
{
    return field(columnIndex(name));
}

QVariant DbRows::field(int i) const
{
    if (i < 0 || eof())
        return QVariant();
    sqlite3_stmt* st = m_statement.get();
    switch (sqlite3_column_type(st, i)) {
    // Integers come back as qint64, the type number() converts directly.
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_NULL: return QVariant();
    default: {
        // Text and blob columns alike are read as UTF-8 text.
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(raw, sqlite3_column_bytes(st, i));
    }
    }
}

QString DbRows::text(const QString& name) const
{
    return text(columnIndex(name));
}

QString DbRows::text(int column) const
{
    const QVariant v = field(column);
    // Doubles are formatted by Num::plain instead of QVariant's own conversion.
    if (v.typeId() == QMetaType::Double)
        return Num::plain(v.toDouble());
    return v.toString();
}

std::optional<double> DbRows::number(const QString& name) const
{
    return number(columnIndex(name));
}

std::optional<double> DbRows::number(int column) const
{
    const QVariant v = field(column);
    // Values stored as numbers are converted directly; everything else, NULL included, goes
    // through Num::parse.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return Num::parse(v.toString());
}

bool LocalDb::open(const QString& path, DbFailure* failure)
{
    // Closing first means a failed open leaves nothing bound and replaces any earlier failure.
    close();
    DbFailure refused{DbFailure::StoreUnreachable, QString()};
    // The file test comes before the open because a missing file must fail and never be created.
    if (!QFileInfo(path).isFile()) {
        refused.message = QStringLiteral("Veritabanı bulunamadı: ") + path;
    } else {
        sqlite3* raw = nullptr;
        // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE, so SQLite will not create the file
        // either.
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // SQLite hands back a handle even when the open fails; wrapping it at once ensures it is
        // closed on every path.
        std::shared_ptr<sqlite3> db(raw, [](sqlite3* d) { sqlite3_close_v2(d); });
        if (rc == SQLITE_OK) {
            // A store another program holds for a moment is waited for briefly, never for long.
            sqlite3_busy_timeout(raw, 1000);
            // This replaces the built-in UPPER on this connection only; SQLITE_DETERMINISTIC lets
            // SQLite treat it as a pure function.
            sqlite3_create_function_v2(raw, "UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       turkishUpper, nullptr, nullptr, nullptr);
            m_db = std::move(db);
            return true;
        }
        // The message is read here, while `db` still holds the handle open.
        refused.message = errorText(raw) + QStringLiteral(": ") + path;
    }
    if (failure)
        *failure = refused;
    // Kept so that later run() and prepare() calls report this reason instead of a generic one.
    m_openFailure = std::move(refused);
    return false;
}

DbRows LocalDb::run(const QString& sql, const QVariantList& params)
{
    if (!m_db)
        return DbRows(m_openFailure.value_or(
            DbFailure{DbFailure::StoreUnreachable, QStringLiteral("Veritabanı açık değil")}));
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(m_db.get(), text.constData(), static_cast<int>(text.size()), &raw, nullptr);
    // The statement is finalised when its last holder lets go, which may be rows that outlive this
    // call.
    std::shared_ptr<sqlite3_stmt> st(raw, [](sqlite3_stmt* s) { sqlite3_finalize(s); });
    if (rc != SQLITE_OK)
        return DbRows(prepareFailure(rc, m_db.get()));
    bindAll(raw, params);
    // The first step runs here, so a statement without rows has taken effect before run() returns.
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW)
        return DbRows(m_db, st, false);
    if (rc != SQLITE_DONE)
        return DbRows(stepFailure(rc, m_db.get()));
    return DbRows(m_db, st, true);
}

DbStatement LocalDb::prepare(const QString& sql)
{
    DbStatement statement;
    if (!m_db) {
        statement.m_failure = m_openFailure.value_or(
            DbFailure{DbFailure::StoreUnreachable, QStringLiteral("Veritabanı açık değil")});
        return statement;
    }
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db.get(), text.constData(), static_cast<int>(text.size()), &raw, nullptr);
    std::shared_ptr<sqlite3_stmt> st(raw, [](sqlite3_stmt* s) { sqlite3_finalize(s); });
    if (rc != SQLITE_OK) {
        statement.m_failure = prepareFailure(rc, m_db.get());
        return statement;
    }
    statement.m_db = m_db;
    statement.m_statement = std::move(st);
    return statement;
}

DbRows DbStatement::run(const QVariantList& params)
{
    if (!m_statement)
        return DbRows(failure());
    sqlite3_stmt* raw = m_statement.get();
    // Reset and clear before binding, so neither an earlier run's position nor its values carry
    // over; rows of that run still being read start over.
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    bindAll(raw, params);
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW)
        return DbRows(m_db, m_statement, false);
    // When there is no row, the reset happens at once so the statement does not keep the store
    // held.
    sqlite3_reset(raw);
    if (rc != SQLITE_DONE)
        return DbRows(stepFailure(rc, m_db.get()));
    return DbRows(m_db, m_statement, true);
}

void DbStatement::done()
{
    // Resetting ends the read and frees the store between runs.
    if (m_statement)
        sqlite3_reset(m_statement.get());
}

int DbStatement::column(const QString& name) const
{
    // Column names are known straight after prepare, before any run.
    if (!m_statement)
        return -1;
    const int n = sqlite3_column_count(m_statement.get());
    for (int i = 0; i < n; ++i) {
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DbStatement::schemaVersion() const
{
    // The count grows each time SQLite re-prepares after a schema change; callers compare it to
    // know when cached column positions need refreshing.
    return m_statement ? sqlite3_stmt_status(m_statement.get(), SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

void LocalDb::close()
{
    m_db.reset();
    m_openFailure.reset();
}

qint64 LocalDb::lastInsertId() const
{
    // 0 when no store is bound; the same for changes() below.
    return m_db ? sqlite3_last_insert_rowid(m_db.get()) : 0;
}

int LocalDb::changes() const
{
    return m_db ? sqlite3_changes(m_db.get()) : 0;
}
