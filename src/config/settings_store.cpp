// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"

#include "config/localdb.h"
#include "shell/inifile.h"

#include <QList>

namespace {

// Binds one text field of a settings struct to its table and column. readRows and writeRows walk
// these arrays instead of naming each field.
template <typename S>
struct Column {
    const char* table;
    const char* column;
    QString S::*member;
};

using W = WorkstationSettings;
// A table's first appearance sets the order in which tables are read and written. Within a table,
// the order sets the column order of its update statement.
const Column<W> kWorkstationColumns[] = {
    {"login", "sifre", &W::loginSifre},
    {"instan", "insname", &W::insname}, {"instan", "inskullan", &W::inskullan},
    {"server", "server", &W::server}, {"server", "sql", &W::sql}, {"server", "msql", &W::msql},
    {"server", "kuladi", &W::kuladi}, {"server", "sifre", &W::serverSifre},
    {"ses", "bulses", &W::bulses}, {"ses", "bulmases", &W::bulmases},
    {"yazici", "yazici1", &W::yazici1}, {"yazici", "yazici2", &W::yazici2}, {"yazici", "yazdirma", &W::yazdirma},
    {"per", "per", &W::per},
    {"fatno", "fatno", &W::fatno},
    {"kdv", "kdv", &W::kdv},
    {"liste", "font", &W::font}, {"liste", "size", &W::size}, {"liste", "bold", &W::bold},
    {"liste", "title", &W::title}, {"liste", "listrenk", &W::listrenk}, {"liste", "yzrenk", &W::yzrenk},
    {"liste", "tmekran", &W::tmekran}, {"liste", "winac", &W::winac}, {"liste", "enust", &W::enust},
    {"stok", "depoadi", &W::depoadi}, {"stok", "fytadi", &W::fytadi}, {"stok", "cari", &W::cari},
    {"stok", "stkfistipadi", &W::stkfistipadi}, {"stok", "crfistipadi", &W::crfistipadi},
    {"stok", "ftfistipadi", &W::ftfistipadi}, {"stok", "depo", &W::depo}, {"stok", "fiyatip", &W::fiyatip},
    {"stok", "carikod", &W::carikod},
    {"olcu", "olcu", &W::olcu},
};

using R = ReceiptLayoutSettings;
// The same mapping for the receipt layout tables of Fis.dbs.
const Column<R> kReceiptColumns[] = {
    {"baslik", "bilgi", &R::baslikBilgi}, {"baslik", "text", &R::baslikText},
    {"fis", "bilgi", &R::fisBilgi}, {"fis", "ust", &R::ust}, {"fis", "alt", &R::alt},
    {"urun", "bilgi", &R::urunBilgi}, {"urun", "text", &R::urunText},
    {"zno", "zno", &R::zno},
    {"fnt", "fnt", &R::fnt},
    {"karakter", "b1", &R::b1}, {"karakter", "b2", &R::b2}, {"karakter", "b3", &R::b3},
    {"karakter", "b4", &R::b4}, {"karakter", "b5", &R::b5}, {"karakter", "b6", &R::b6},
    {"karakter", "b7", &R::b7},
    {"sol", "sol", &R::sol},
};

// Gives the distinct table names in order of first appearance, limited to `wanted` unless it is
// empty. Names in `wanted` that no column uses are ignored.
template <typename S, size_t N>
QStringList tablesOf(const Column<S> (&columns)[N], const QStringList& wanted)
{
    QStringList tables;
    for (const Column<S>& c : columns) {
        const QString t = QString::fromLatin1(c.table);
        if (!tables.contains(t) && (wanted.isEmpty() || wanted.contains(t)))
            tables.append(t);
    }
    return tables;
}

template <typename S, size_t N>
void readRows(const QString& path, const Column<S> (&columns)[N], S& into, const QStringList& wanted,
              QStringList* unread)
{
    // The last path segment, such as "data.dbs", labels every entry added to `unread`.
    const QString store = path.section(u'/', -1);
    auto missed = [unread](const QString& what) {
        if (unread)
            unread->append(what);
    };
    LocalDb db;
    // A store that does not open records only its name and leaves every field untouched.
    if (!db.open(path)) {
        missed(store);
        return;
    }
    for (const QString& table : tablesOf(columns, wanted)) {
        // Table names come from the list above, never from outside.
        const DbRows rows = db.run(QStringLiteral("select * from ") + table + QStringLiteral(" where id='1'"));
        if (rows.failed()) {
            // a missing table leaves its fields as they were
            missed(store + u' ' + table);
            continue;
        }
        // The table exists but has no row with id 1, so its fields keep the caller's values.
        if (rows.eof()) {
            missed(store + u' ' + table + QStringLiteral(" (id 1)"));
            continue;
        }
        for (const Column<S>& c : columns) {
            if (table != QLatin1String(c.table))
                continue;
            const QString column = QString::fromLatin1(c.column);
            // The check is made per column, so one missing column does not stop the others of the
            // same table.
            if (!rows.hasFields({column})) {
                // a missing column leaves the field as it was
                missed(store + u' ' + table + u'.' + column);
                continue;
            }
            // Overwrites the caller's value even when the stored text is empty.
            into.*c.member = rows.text(column);
        }
    }
}

template <typename S, size_t N>
bool writeRows(const QString& path, const Column<S> (&columns)[N], const S& from, const QStringList& wanted)
{
    LocalDb db;
    if (!db.open(path))
        return false;
    bool allWritten = true;
    for (const QString& table : tablesOf(columns, wanted)) {
        // Builds one parameterised update per table; for example, "Update ses set bulses = ?,
        // bulmases = ? Where id ='1'".
        QString sql = QStringLiteral("Update ") + table + QStringLiteral(" set ");
        QVariantList values;
        for (const Column<S>& c : columns) {
            if (table != QLatin1String(c.table))
                continue;
            if (!values.isEmpty())
                sql += QStringLiteral(", ");
            sql += QString::fromLatin1(c.column) + QStringLiteral(" = ?");
            values.append(from.*c.member);
        }
        sql += QStringLiteral(" Where id ='1'");
        // A failing table does not stop the later tables, but it makes the result false.
        if (db.run(sql, values).failed())
            allWritten = false;
    }
    return allWritten;
}

// Binds a section and key of param.tkm to a field of ParamSettings.
struct ParamKey {
    const char* section;
    const char* key;
    QString ParamSettings::*member;
    // False for a key that read() loads but write() skips.
    bool settingsWindowWrites = true;
};

using P = ParamSettings;
// In the order the settings window writes them.
const ParamKey kParamKeys[] = {
    {"param", "satir", &P::satir}, {"param", "kopya", &P::kopya}, {"param", "kasa", &P::kasa},
    {"param", "tkmgen", &P::tkmgen}, {"param", "tkmposfis", &P::tkmposfis},
    {"param", "fisnolari", &P::fisnolari}, {"param", "kredino", &P::kredino},
    {"param", "iadesatir", &P::iadesatir}, {"param", "iadekopya", &P::iadekopya},
    {"param", "kasadefterip", &P::kasadefterip}, {"param", "kasadefteretacarikod", &P::kasadefteretacarikod},
    {"param", "listegrid", &P::listegrid}, {"param", "fytno", &P::fytno},
    {"cari", "cari", &P::cari},
    {"sablon", "fattur", &P::fattur}, {"sablon", "fatno", &P::fatno},
    {"sablon", "efattur", &P::efattur}, {"sablon", "efatno", &P::efatno},
    {"sablon", "eartur", &P::eartur}, {"sablon", "earno", &P::earno},
    {"param", "fisnolaritarih", &P::fisnolaritarih, false}, // the receipt numbering's own
};

// The section that param() and setParam() use.
const QString kParam = QStringLiteral("param");

} // namespace

void SettingsStore::read(WorkstationSettings& into, const QStringList& tables, QStringList* unread) const
{
    readRows(m_folder.dataDbs(), kWorkstationColumns, into, tables, unread);
}

bool SettingsStore::write(const WorkstationSettings& from, const QStringList& tables) const
{
    return writeRows(m_folder.dataDbs(), kWorkstationColumns, from, tables);
}

void SettingsStore::read(ReceiptLayoutSettings& into, const QStringList& tables, QStringList* unread) const
{
    readRows(m_folder.fisDbs(), kReceiptColumns, into, tables, unread);
}

bool SettingsStore::write(const ReceiptLayoutSettings& from, const QStringList& tables) const
{
    return writeRows(m_folder.fisDbs(), kReceiptColumns, from, tables);
}

void SettingsStore::read(ParamSettings& into) const
{
    // Read the file once per key, as the profile services do; the files are small.
    for (const ParamKey& k : kParamKeys) {
        const QString v = Ini::readKey(QString::fromLatin1(k.section), QString::fromLatin1(k.key), m_folder.paramTkm());
        // An empty value counts as missing, so a key set to empty text leaves the field as the
        // caller had it.
        if (!v.isEmpty())
            into.*k.member = v;
    }
}

bool SettingsStore::write(const ParamSettings& from, QString* error) const
{
    bool ok = true;
    // Each key goes through its own Ini::writeKey call, in table order. A failure does not stop
    // the remaining keys.
    for (const ParamKey& k : kParamKeys) {
        if (!k.settingsWindowWrites)
            continue;
        QString failure;
        if (!Ini::writeKey(QString::fromLatin1(k.section), QString::fromLatin1(k.key), from.*k.member,
                           m_folder.paramTkm(), &failure)) {
            // Only the first failure's text is kept in `error`.
            if (ok && error)
                *error = failure; // the first failure says the most
            ok = false;
        }
    }
    return ok;
}

QString SettingsStore::param(const QString& key) const
{
    // Reads any key of [param], not only the keys listed above.
    return Ini::readKey(kParam, key, m_folder.paramTkm());
}

QString SettingsStore::edocCustomerCode() const
{
    // The same key that ParamSettings::cari reads.
    return Ini::readKey(QStringLiteral("cari"), QStringLiteral("cari"), m_folder.paramTkm());
}

bool SettingsStore::setParam(const QString& key, const QString& value, QString* error) const
{
    return Ini::writeKey(kParam, key, value, m_folder.paramTkm(), error);
}

bool SettingsStore::returnsEnabled() const
{
    // Only an exact "1" is on; the value is not trimmed.
    return Ini::readKey(QStringLiteral("iade"), QStringLiteral("on"), m_folder.iadeParamTkm()) == QLatin1String("1");
}

bool SettingsStore::setIadeOn(bool on) const
{
    // Writes "1" or "0", the two values returnsEnabled tells apart.
    return Ini::writeKey(QStringLiteral("iade"), QStringLiteral("on"), on ? QStringLiteral("1") : QStringLiteral("0"),
                         m_folder.iadeParamTkm());
}

QString SettingsStore::adminPassword() const
{
    return Ini::readKey(QStringLiteral("sifre"), QStringLiteral("sifre"), m_folder.sifreTkm());
}

bool SettingsStore::setAdminPassword(const QString& password) const
{
    return Ini::writeKey(QStringLiteral("sifre"), QStringLiteral("sifre"), password, m_folder.sifreTkm());
}

namespace SharedFolder {

// Joins the shared folder with fixed file names, for example "S:/TKMGENEL" gives
// "S:/TKMGENEL/TKMKON.tkm".
QString tkmkonPath(const QString& sharedDir) { return sharedDir + QStringLiteral("/TKMKON.tkm"); }
QString carikonPath(const QString& sharedDir) { return sharedDir + QStringLiteral("/CARIKON.tkm"); }

bool updateWaiting(const QString& sharedDir, const QString& registerName)
{
    // Only an exact "1" counts; clearUpdateWaiting sets the same key to "0".
    return Ini::readKey(QStringLiteral("KASALAR"), registerName, tkmkonPath(sharedDir)) == QLatin1String("1");
}

bool clearUpdateWaiting(const QString& sharedDir, const QString& registerName, QString* error)
{
    return Ini::writeKey(QStringLiteral("KASALAR"), registerName, QStringLiteral("0"), tkmkonPath(sharedDir), error);
}

bool salesHeldBack(const QString& sharedDir, const QString& registerName)
{
    // Any non-empty value holds the sales back, even "0".
    return !Ini::readKey(QStringLiteral("HRGND"), registerName, tkmkonPath(sharedDir)).isEmpty();
}

bool markCustomersSent(const QString& sharedDir, QString* error)
{
    return Ini::writeKey(QStringLiteral("cari"), QStringLiteral("carigonder"), QStringLiteral("1"), carikonPath(sharedDir),
                         error);
}

} // namespace SharedFolder
