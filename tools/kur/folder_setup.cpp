// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_setup.h"

#include "demo_data.h"
#include "demo_host.h"
#include "invoice_layouts.h"
#include "register_setup.h"

#include "config/program_folder.h"
#include "config/scale_settings.h"
#include "config/setting_text.h"
#include "sales/sale_model.h"
#include "shell/clock.h"
#include "shell/durable_file.h"
#include "shell/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Lays out a till's program folder. setupProgramFolder checks the path, makes the subfolders, then
// writes the SQLite settings and data files through NewDb, the invoice layouts, the INI parameter
// files and two tone WAVs, and copies in the given programs. Its `needs` check decides each file:
// written, or, when completing a folder in use, kept untouched; both lists go into the
// SetupReport, which reaches the caller even on failure. NewDb remembers a file's first error and
// makes every later step a no-op, so each builder runs all its statements and reports once at
// finish.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A new database file; fails when it cannot be created.
class NewDb {
public:
    // Any file at the path is removed, so each builder starts from an empty database.
    explicit NewDb(const QString& path)
    {
        QFile::remove(path);
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The handle is kept even when the open failed, so Closer still releases it.
        m_db.reset(raw);
        if (rc != SQLITE_OK)
            m_error = QStringLiteral("Veritabanı oluşturulamadı: ") + path;
        else
            exec("PRAGMA journal_mode=DELETE; BEGIN");
    }

    void exec(const char* sql)
    {
        // After the first failure every later statement is skipped, so m_error keeps that first
        // failure.
        if (!m_error.isEmpty())
            return;
        char* msg = nullptr;
        if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            // The message names both SQLite's text, or a fixed one when none came back, and the
            // SQL that failed.
            m_error = QString::fromUtf8(msg ? msg : "SQL hatası") + QStringLiteral(": ") + QString::fromUtf8(sql);
            // The message was allocated by sqlite3_exec and must be released with sqlite3_free.
            sqlite3_free(msg);
        }
    }

    // One row with the values bound in order (text or number).
    void insert(const char* sql, const QVariantList& values)
    {
        if (!m_error.isEmpty())
            return;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), sql, -1, &st, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db.get()));
            return;
        }
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            // The variant's type picks the binding: a double becomes REAL, an int INTEGER and
            // anything else text, so "20" given as a QString stays text while DemoProduct::kdv
            // binds as an integer.
            if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(st, i + 1, v.toDouble());
            } else if (v.typeId() == QMetaType::Int) {
                sqlite3_bind_int(st, i + 1, v.toInt());
            } else {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            }
        }
        // A failed step records the error, and the statement is still finalized after it.
        if (sqlite3_step(st) != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db.get()));
        sqlite3_finalize(st);
    }

    // False with the first failure of the file in `error`.
    bool finish(QString* error)
    {
        // COMMIT also goes through exec, so after an earlier failure it is skipped and closing
        // rolls the transaction back, leaving no half-filled tables.
        exec("COMMIT");
        return m_error.isEmpty() || fail(error, m_error);
    }

private:
    // Lets unique_ptr close the connection with sqlite3_close_v2 when the NewDb goes away.
    struct Closer {
        void operator()(sqlite3* d) const { sqlite3_close_v2(d); }
    };
    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_error;
};

// A settings table: id plus text columns, and its row '1'.
void settingsTable(NewDb& db, const QString& table, const QList<QPair<QString, QString>>& columns)
{
    // For table "per" with {("per", "0")} this builds "CREATE TABLE per (id TEXT PRIMARY KEY, per
    // TEXT)" and "INSERT INTO per (id, per) VALUES ('1', ?)" with "0" bound to the placeholder.
    QString create = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (id TEXT PRIMARY KEY");
    QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (id");
    QString marks;
    QVariantList values;
    for (const auto& c : columns) {
        create += QStringLiteral(", ") + c.first + QStringLiteral(" TEXT");
        insert += QStringLiteral(", ") + c.first;
        marks += QStringLiteral(", ?");
        values.append(c.second);
    }
    create += u')';
    insert += QStringLiteral(") VALUES ('1'") + marks + u')';
    db.exec(create.toUtf8().constData());
    db.insert(insert.toUtf8().constData(), values);
}

// The sale list's first widths, in twips (15 a pixel): every column, its
// header readable, within a window 1280 pixels wide. The designed widths
// need 2,822 pixels; they stay the program's own for a store without any.
QList<int> demoWidths()
{
    // SIRA NO, BARKOD, STOK KODU, CİNSİ, KDV%, BİRİM, BİRİM FİYAT, MİKTAR,
    // TUTAR, İND., İND TOP., TOPLAM TUTAR, P.NO, DEP
    static constexpr int kPixels[SaleColumnCount] = {60, 140, 85, 215, 50, 60, 90, 65, 80, 60, 100, 105, 40, 35};
    // Twips are 15 per pixel, so 60 pixels becomes 900; the pixel widths add up to 1185, inside
    // the 1280-pixel window.
    QList<int> widths;
    for (int pixels : kPixels)
        widths.append(pixels * 15);
    return widths;
}

// Both names go into the server row's sql and msql fields and to makeDemoHost, so the settings and
// the host files name the same databases.
const QString kDemoCompanyDb = QStringLiteral("ETA_DEMO_2026");
const QString kDemoMasterDb = QStringLiteral("master");

// The till's settings database: one table per settings group, each holding row '1'. `server` is
// empty when there is no demo host.
bool makeDataDbs(const QString& path, const QString& server, QString* error)
{
    NewDb db(path);
    settingsTable(db, QStringLiteral("login"), {{QStringLiteral("sifre"), QString()}});
    settingsTable(db, QStringLiteral("instan"), {{QStringLiteral("insname"), QString()}, {QStringLiteral("inskullan"), QStringLiteral("0")}});
    settingsTable(db, QStringLiteral("server"), {{QStringLiteral("server"), server},
                                                 {QStringLiteral("sql"), kDemoCompanyDb},
                                                 {QStringLiteral("msql"), kDemoMasterDb},
                                                 {QStringLiteral("kuladi"), QStringLiteral("sa")},
                                                 {QStringLiteral("sifre"), QString()}});
    settingsTable(db, QStringLiteral("ses"), {{QStringLiteral("bulses"), QStringLiteral("1")}, {QStringLiteral("bulmases"), QStringLiteral("1")}});
    settingsTable(db, QStringLiteral("yazici"), {{QStringLiteral("yazici1"), QStringLiteral("fis.pdf")}, {QStringLiteral("yazici2"), QString()},
                                                 {QStringLiteral("yazdirma"), QStringLiteral("0")}});
    settingsTable(db, QStringLiteral("per"), {{QStringLiteral("per"), QStringLiteral("0")}});
    settingsTable(db, QStringLiteral("fatno"), {{QStringLiteral("fatno"), QStringLiteral("1")}});
    settingsTable(db, QStringLiteral("kdv"), {{QStringLiteral("kdv"), QStringLiteral("20")}});
    settingsTable(db, QStringLiteral("liste"), {
        {QStringLiteral("font"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("size"), QStringLiteral("11")},
        {QStringLiteral("bold"), QStringLiteral("0")},
        {QStringLiteral("title"), QStringLiteral("KASAPRO MARKET")},
        // white list, pale amber selection
        {QStringLiteral("listrenk"), listColorsText(colorNumber(255, 255, 255), colorNumber(255, 224, 130))},
        {QStringLiteral("yzrenk"), QString::number(colorNumber(20, 20, 20))},
        {QStringLiteral("tmekran"), QStringLiteral("0")},
        {QStringLiteral("winac"), QStringLiteral("0")},
        {QStringLiteral("enust"), QStringLiteral("0")}});
    // With the demo host, defaults that name its rows, so its lists show them.
    const bool host = !server.isEmpty();
    // Without a host every stock default is left empty, since there are no host rows for it to
    // name.
    auto pick = [host](const char* text) { return host ? QString::fromUtf8(text) : QString(); };
    settingsTable(db, QStringLiteral("stok"), {
        {QStringLiteral("depoadi"), pick("Merkez Depo")}, {QStringLiteral("fytadi"), pick("Perakende Satış Fiyatı")},
        {QStringLiteral("cari"), pick("Perakende Müşteri")},
        {QStringLiteral("stkfistipadi"), pick("Perakende Satış Fişi")}, {QStringLiteral("crfistipadi"), pick("Tahsilat Fişi")},
        {QStringLiteral("ftfistipadi"), pick("Perakende Satış Faturası")}, {QStringLiteral("depo"), pick("01")},
        {QStringLiteral("fiyatip"), pick("1")}, {QStringLiteral("carikod"), pick("120.99.001")}});
    // The sale list's column widths, stored as text made from demoWidths().
    settingsTable(db, QStringLiteral("olcu"), {{QStringLiteral("olcu"), columnWidthsText(demoWidths())}});
    return db.finish(error);
}

// The receipt settings database: header and body styles, header and footer text, and further
// numbered settings.
bool makeFisDbs(const QString& path, QString* error)
{
    NewDb db(path);
    // The header style is 11 point bold, the body style 8 point regular.
    const QString header = styleText({QStringLiteral("DejaVu Sans"), 11, true});
    const QString body = styleText({QStringLiteral("DejaVu Sans"), 8, false});
    settingsTable(db, QStringLiteral("baslik"), {{QStringLiteral("bilgi"), header}, {QStringLiteral("text"), QStringLiteral("KASAPRO MARKET")}});
    settingsTable(db, QStringLiteral("fis"), {
        {QStringLiteral("bilgi"), body},
        {QStringLiteral("ust"), QStringLiteral("Kasapro Gıda Ltd. Şti.\r\nÇarşı Mah. İstiklal Cad. No:1\r\nKadıköy / İstanbul\r\nKadıköy V.D. 1234567890")},
        {QStringLiteral("alt"), QStringLiteral("Bizi tercih ettiğiniz için teşekkür ederiz.\r\nİyi günler dileriz.")}});
    settingsTable(db, QStringLiteral("urun"), {{QStringLiteral("bilgi"), body}, {QStringLiteral("text"), QString()}});
    settingsTable(db, QStringLiteral("zno"), {{QStringLiteral("zno"), QStringLiteral("1")}});
    settingsTable(db, QStringLiteral("fnt"), {{QStringLiteral("fnt"), QStringLiteral("1")}});
    settingsTable(db, QStringLiteral("karakter"), {
        {QStringLiteral("b1"), QStringLiteral("70")}, {QStringLiteral("b2"), QStringLiteral("70")},
        {QStringLiteral("b3"), QStringLiteral("30")}, {QStringLiteral("b4"), QStringLiteral("12")},
        {QStringLiteral("b5"), QStringLiteral("8")}, {QStringLiteral("b6"), QStringLiteral("18")},
        {QStringLiteral("b7"), QStringLiteral("70")}});
    settingsTable(db, QStringLiteral("sol"), {{QStringLiteral("sol"), QStringLiteral("2")}});
    return db.finish(error);
}

bool makeUrunDbs(const QString& path, bool demo, QString* error)
{
    NewDb db(path);
    // One exec runs all three statements; barkod and stkod each get an index.
    db.exec("CREATE TABLE kasa (barkod TEXT, stkod TEXT, cinsi TEXT, birim TEXT, kdv INTEGER, brfiyat REAL,"
            " fiyat1 REAL, fiyat2 REAL, fiyat3 REAL, fiyat4 REAL, fiyat5 REAL, indirm REAL, plu TEXT, dep TEXT);"
            " CREATE INDEX kasa_barkod ON kasa(barkod); CREATE INDEX kasa_stkod ON kasa(stkod);");
    // Without demo data the kasa table is created but left empty.
    if (demo) {
        for (const DemoProduct& p : demoProducts()) {
            // Fourteen placeholders for the fourteen columns; kdv binds as an integer and the
            // prices as doubles through insert's type switch.
            db.insert("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                      {QString::fromUtf8(p.barkod), QString::fromUtf8(p.stkod), QString::fromUtf8(p.cinsi),
                       QString::fromUtf8(p.birim), p.kdv, p.brfiyat, p.fiyat[0], p.fiyat[1], p.fiyat[2],
                       p.fiyat[3], p.fiyat[4], p.indirm, QString::fromUtf8(p.plu), QString::fromUtf8(p.dep)});
        }
    }
    return db.finish(error);
}

bool makeCariDbs(const QString& path, bool demo, QString* error)
{
    NewDb db(path);
    // id is filled by AUTOINCREMENT, so the INSERT names only the ten other columns.
    db.exec("CREATE TABLE cari (id INTEGER PRIMARY KEY AUTOINCREMENT, kod TEXT, unvan TEXT, yet TEXT, vno TEXT,"
            " vd TEXT, tel TEXT, adres TEXT, sehir TEXT, ack TEXT, efat TEXT)");
    if (demo) {
        for (const DemoCustomer& c : demoCustomers()) {
            db.insert("INSERT INTO cari (kod, unvan, yet, vno, vd, tel, adres, sehir, ack, efat)"
                      " VALUES (?,?,?,?,?,?,?,?,?,?)",
                      {QString::fromUtf8(c.kod), QString::fromUtf8(c.unvan), QString::fromUtf8(c.yet),
                       QString::fromUtf8(c.vno), QString::fromUtf8(c.vd), QString::fromUtf8(c.tel),
                       QString::fromUtf8(c.adres), QString::fromUtf8(c.sehir), QString::fromUtf8(c.ack),
                       QString::fromUtf8(c.efat)});
        }
    }
    return db.finish(error);
}

struct Key {
    const char* section;
    const char* key;
    QString value;
};

// The file is removed first, so it ends up holding only the keys listed.
bool writeKeys(const QString& path, const QList<Key>& keys)
{
    QFile::remove(path);
    bool ok = true;
    for (const Key& k : keys)
        ok = Ini::writeKey(QString::fromLatin1(k.section), QString::fromLatin1(k.key), k.value, path) && ok;
    return ok;
}

// The default invoice layouts. Keeping, only the files missing are added:
// they are laid out beside, with the shop's own receipt header, and copied in.
bool writeInvoiceLayouts(const ProgramFolder& folder, bool keep, SetupReport* report, QString* error)
{
    // Without keeping, both layout folders are written whole and reported as folders, each with a
    // trailing slash.
    if (!keep) {
        for (const QString& sub : {folder.tsrmDefaultDir(), folder.tsrmDir()})
            report->written.append(QDir(folder.dir()).relativeFilePath(sub) + u'/');
        return InvoiceLayouts::write(folder, error);
    }
    // The staging folder is deleted when it goes out of scope, taking the fresh copies of the
    // layouts with it.
    QTemporaryDir staging;
    const ProgramFolder fresh(staging.path());
    // The folder's fis.dbs is copied into the staging folder so the layouts are laid out with the
    // shop's own receipt settings; this needs that file to exist already.
    if (!staging.isValid() || !QDir().mkpath(fresh.tsrmDefaultDir()) || !QDir().mkpath(fresh.tsrmDir())
        || !QFile::copy(folder.fisDbs(), fresh.fisDbs()))
        return fail(error, QStringLiteral("Fatura tasarımları yazılamadı: ") + folder.tsrmDir());
    if (!InvoiceLayouts::write(fresh, error))
        return false;
    const QDir from(fresh.dir());
    for (const QString& sub : {fresh.tsrmDefaultDir(), fresh.tsrmDir()}) {
        const QStringList files = QDir(sub).entryList(QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Names are relative to the staging root, so the same name points to the matching file
            // in the real folder.
            const QString name = from.relativeFilePath(QDir(sub).filePath(file));
            // A layout already in the folder is never overwritten, only reported as kept.
            if (QFileInfo::exists(folder.file(name))) {
                report->kept.append(name);
                continue;
            }
            if (!DurableFile::copyReplacing(fresh.file(name), folder.file(name)))
                return fail(error, QStringLiteral("Fatura tasarımları yazılamadı: ") + folder.tsrmDir());
            report->written.append(name);
        }
    }
    return true;
}

} // namespace

// 16-bit mono PCM at 22050 Hz: 120 ms gives 2646 samples, 5292 data bytes.
QByteArray makeToneWav(int frequencyHz, int milliseconds)
{
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        // Short fade in and out so the tone does not click.
        const double edge = std::min({1.0, i / 200.0, (samples - i) / 200.0});
        // The peak is 0.4 of full scale, so a sample never reaches the int16 limits after scaling.
        const double v = 0.4 * edge * std::sin(2 * std::numbers::pi * frequencyHz * i / rate);
        qToLittleEndian<qint16>(static_cast<qint16>(v * 32767), pcm.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav += "RIFF";
    // The RIFF size is 36 plus the data bytes ("WAVE" 4, the fmt chunk 24 and the data header 8):
    // 5292 data bytes give 5328.
    u32(36 + static_cast<quint32>(pcm.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);
    u32(rate * 2);  // bytes per second
    u16(2);         // block align
    u16(16);        // bits per sample
    wav += "data";
    u32(static_cast<quint32>(pcm.size()));
    wav += pcm;
    return wav;
}

// "/build/kasapro-kasakopru" becomes "kasakopru"; any other name, kasapro-tasarim among them, is
// kept as it is.
QString programNameInFolder(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    // The register settings and the demo start these two by their short
    // names; the designer is looked for as kasapro-tasarim beside the till.
    for (const QString& shortName : {QStringLiteral("kasakopru"), QStringLiteral("kasadefteri")}) {
        if (name == QStringLiteral("kasapro-") + shortName)
            return shortName;
    }
    return name;
}

// The program names whose presence setup reports when they were not copied in this run.
QStringList programNamesInFolder()
{
    return {QStringLiteral("kasapro"), QStringLiteral("kasakopru"), QStringLiteral("kasadefteri"),
            QStringLiteral("kasapro-tasarim")};
}

bool setupProgramFolder(const QString& dir, const SetupOptions& options, QString* error, SetupReport* report)
{
    const QFileInfo info(dir);
    // A file standing at the path is refused rather than replaced.
    if (info.exists() && !info.isDir())
        return fail(error, QStringLiteral("Bu bir klasör değil: ") + dir);
    const bool inUse = info.exists() && !QDir(dir).isEmpty();
    // A non-empty folder is refused unless completing or overwriting is asked for, and then
    // nothing in it has been touched.
    if (inUse && !options.complete && !options.overwrite)
        return fail(error, QStringLiteral("Klasör zaten var ve boş değil: ") + dir
                               + QStringLiteral(" (içindeki hiçbir dosyaya dokunulmadı; eksik dosyaları eklemek, "
                                                "olanları olduğu gibi bırakmak için --tamamla)"));
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("Klasör oluşturulamadı: ") + dir);

    SetupReport done;
    const ProgramFolder folder(QDir(dir).absolutePath());
    const QDir root(folder.dir());
    // In a folder in use every file there is the shop's: it stays, byte for byte.
    const bool keep = options.complete && !options.overwrite;
    // Records the name, relative to the folder, as kept or written and says whether to write it; a
    // name counts as written before its write has run.
    auto needs = [&](const QString& path) {
        const QString name = root.relativeFilePath(path);
        if (keep && QFileInfo::exists(path)) {
            done.kept.append(name);
            return false;
        }
        done.written.append(name);
        return true;
    };
    // Every return copies the lists gathered so far, so after a failure the report shows how far
    // setup got.
    const auto finish = [&](bool ok) {
        if (report)
            *report = done;
        return ok;
    };

    // The subfolders are made even when keeping; mkpath leaves existing ones alone.
    for (const QString& sub : {folder.haraketDir(), folder.posfisDir(), folder.tsrmDefaultDir(), folder.tsrmDir()}) {
        if (!QDir().mkpath(sub))
            return finish(fail(error, QStringLiteral("Klasör oluşturulamadı: ") + sub));
    }

    // No host by default: the till then tries no connection at all.
    QString server;
    if (options.demoHost) {
        // The whole demo-host folder counts as one entry: when it is kept no host file is remade,
        // but the server text is still set from it.
        if (needs(folder.file(QStringLiteral("demo-host")))
            && !makeDemoHost(folder.dir(), kDemoMasterDb, kDemoCompanyDb, error))
            return finish(false);
        server = demoHostServer(folder.dir());
    }
    // The first failure stops the chain. The layouts come after the receipt database because
    // keeping copies fis.dbs.
    if ((needs(folder.dataDbs()) && !makeDataDbs(folder.dataDbs(), server, error))
        || (needs(folder.fisDbs()) && !makeFisDbs(folder.fisDbs(), error))
        || (needs(folder.urunDbs()) && !makeUrunDbs(folder.urunDbs(), options.demoData, error))
        || (needs(folder.cariDbs()) && !makeCariDbs(folder.cariDbs(), options.demoData, error))
        || !writeInvoiceLayouts(folder, keep, &done, error))
        return finish(false);

    // options.today, when valid, replaces the clock, so the date and year written can be fixed.
    const QDate today = options.today.isValid() ? options.today : Clock::today();
    const QString year = QString::number(today.year());
    bool paramOk = true;
    if (needs(folder.paramTkm())) {
        // The year is appended to the efattur and eartur prefixes; ScaleSettings::writeDefaults
        // runs after writeKeys, which first removes the file, so the scale defaults are not wiped.
        paramOk = writeKeys(folder.paramTkm(), {
            {"param", "satir", QStringLiteral("20")},
            {"param", "kopya", QStringLiteral("1")},
            {"param", "kasa", options.registerName},
            {"param", "tkmgen", QString()},
            {"param", "tkmposfis", QString()},
            {"param", "fisnolari", QStringLiteral("1")},
            {"param", "fisnolaritarih", Clock::shortDate(today)},
            {"param", "kredino", QStringLiteral("1")},
            {"param", "iadesatir", QStringLiteral("20")},
            {"param", "iadekopya", QStringLiteral("1")},
            {"param", "kasadefterip", QStringLiteral("127.0.0.1")},
            {"param", "kasadefteretacarikod", QStringLiteral("100.01.001")},
            {"param", "listegrid", QStringLiteral("1")},
            {"param", "fytno", QStringLiteral("Genel")},
            {"cari", "cari", QStringLiteral("120.99.001")},
            {"sablon", "fattur", QStringLiteral("A")},
            {"sablon", "fatno", QStringLiteral("0")},
            {"sablon", "efattur", QStringLiteral("EFA") + year},
            {"sablon", "efatno", QStringLiteral("0")},
            {"sablon", "eartur", QStringLiteral("EAR") + year},
            {"sablon", "earno", QStringLiteral("0")},
        }) && ScaleSettings::writeDefaults(folder.paramTkm());
    }
    // Each file is written only when needed, and the && chain stops at the first failure, leaving
    // later files unwritten.
    const bool othersOk = (!needs(folder.iadeParamTkm()) || writeKeys(folder.iadeParamTkm(), {{"iade", "on", QStringLiteral("1")}}))
        && (!needs(folder.sifreTkm()) || writeKeys(folder.sifreTkm(), {{"sifre", "sifre", QString()}}))
        && (!needs(folder.file(QStringLiteral("kasakopru.ini"))) || RegisterSetup::writeSimulatorSettings(folder.dir()))
        && (!needs(folder.kopruSettingIni()) || RegisterSetup::writeLinkSettings(folder.dir(), options.registerOn));
    if (!paramOk || !othersOk)
        return finish(fail(error, QStringLiteral("Parametre dosyaları yazılamadı: ") + dir));

    // A short high tone (1320 Hz, 120 ms) and a longer low one (330 Hz, 300 ms).
    if ((needs(folder.sndOn()) && !DurableFile::replace(folder.sndOn(), makeToneWav(1320, 120)))
        || (needs(folder.sndOff()) && !DurableFile::replace(folder.sndOff(), makeToneWav(330, 300))))
        return finish(fail(error, QStringLiteral("Ses dosyaları yazılamadı: ") + dir));

    // Programs hold no data of the shop: a copy is replaced by the one given.
    QStringList copied;
    // Programs bypass needs: a copy already there is replaced even when keeping.
    for (const QString& program : options.programs) {
        const QString name = programNameInFolder(program);
        const QString target = folder.file(name);
        // The old copy is removed first because QFile::copy will not overwrite an existing file.
        QFile::remove(target);
        if (!QFile::copy(program, target))
            return finish(fail(error, QStringLiteral("Program kopyalanamadı: ") + program));
        // The permissions are copied along, so an executable stays executable.
        QFile::setPermissions(target, QFile::permissions(program));
        copied.append(name);
        done.written.append(name);
    }
    // Reports the known programs already in the folder that this run did not replace.
    for (const QString& name : programNamesInFolder()) {
        if (!copied.contains(name) && QFileInfo::exists(folder.file(name)))
            done.programsLeft.append(name);
    }
    return finish(true);
}
