// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/program_folder.h"
#include "customers/search_pattern.h"
#include "customers/stock_list_model.h"
#include "customers/stock_search.h"
#include "customers/stock_search_index.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Checks StockSearch on the kasa product table of a laid-out program folder, with and without a
// StockSearchIndex. Results from either path must match plainRows, which runs the plain statement
// directly with containsPattern. initTestCase fills the table from kProducts and keeps a copy with
// the ".ilk" suffix. init deletes the index and restores that copy, so each case starts unindexed
// and unmodified. searchAll drains a search in pages of 7, stops at the first error and reports
// whether the index answered. keys turns rows into "name|code" strings, with "|count" added when
// requested, for comparison. The other cases cover price levels, staleness after the store
// changes, build progress, a build pausing for a plain search, a store with no table, a missing
// store and the paging model.
struct Product {
    const char* barkod;
    const char* stkod;
    const char* cinsi;
    double brfiyat;
    double fiyat3;
};

// Turkish letters, quotes, LIKE wildcards, one stock code with two barcodes
// and one whose barcodes carry different names.
const Product kProducts[] = {
    {"1001", "A1", "ELMA", 10, 0},           {"1002", "A1", "ELMA", 10, 0},
    {"1003", "B2", "Elmalı Turta", 55.5, 50}, {"1004", "ÇK1", "ÇİÇEK Balı", 300, 280},
    {"1005", "ck2", "çiçekçi Gülü", 20, 0},   {"1006", "IG1", "IĞDIR Kayısısı", 90, 0},
    {"1007", "IG2", "İĞNE İplik", 5, 0},      {"1008", "YM10", "Yumurta O'LU 10", 70, 0},
    {"1009", "YM30", "Yumurta 30'lu", 190, 0}, {"1010", "%1", "İndirim %50 Kampanya", 1, 0},
    {"1011", "_1", "Alt_Çizgi Defter", 25, 0}, {"1012", "X\"1", "Tırnak \"Özel\" Kalem", 12, 0},
    {"1013", "DB", "Çift Ad Bir", 3, 0},       {"1014", "DB", "Çift Ad İki", 3, 0},
    {"1015", "ELM9", "Armut", 30, 0},
};

// The expected rows: the plain statement for q's mode and one-per-code flag, bound to
// containsPattern(q.text), as "cinsi|stkod", with "|stokbarkodluadet" added when onePerCode is
// set. q's price level is not used here.
QStringList plainRows(const QString& urun, const StockQuery& q)
{
    LocalDb db(urun);
    QStringList rows;
    for (DbRows r = db.run(StockSearch::plainStatement(q.byCode, q.onePerCode), {containsPattern(q.text)}); !r.eof();
         r.next()) {
        rows << r.text(QStringLiteral("cinsi")) + u'|' + r.text(QStringLiteral("stkod"))
                + (q.onePerCode ? u'|' + r.text(QStringLiteral("stokbarkodluadet")) : QString());
    }
    return rows;
}

} // namespace

class TestStockSearch : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Path of the product database in the laid-out folder. The index path is derived from it
    // through pathFor.
    QString m_urun;
    QString m_error; // of the last search

    // A page of 7 makes even the fixture's few matches span several fetch calls. The loop stops at
    // atEnd or at the first error, and rows fetched before an error are kept.
    QList<StockRow> searchAll(const StockQuery& q, bool* indexed = nullptr)
    {
        StockSearch search(m_urun);
        m_error.clear();
        search.start(q, &m_error);
        if (indexed)
            *indexed = search.usesIndex();
        QList<StockRow> rows;
        while (!search.atEnd() && m_error.isEmpty())
            search.fetch(7, &rows, &m_error);
        return rows;
    }
    static QStringList keys(const QList<StockRow>& rows, bool withCount)
    {
        QStringList out;
        for (const StockRow& r : rows)
            out << r.cinsi + u'|' + r.stkod + (withCount ? u'|' + r.adet : QString());
        return out;
    }
    // stkod is S(i/2), so each pair of barcodes shares a code (i=0 and 1 give S0, i=2 and 3 give
    // S1), and a one-per-code search counts 2 for each. The batch runs inside one BEGIN/COMMIT, so
    // thousands of inserts are written as a single transaction.
    void addProducts(int count, const QString& name)
    {
        LocalDb db(m_urun);
        db.run(QStringLiteral("BEGIN"));
        for (int i = 0; i < count; ++i)
            db.run(QStringLiteral("insert into kasa (barkod, stkod, cinsi, brfiyat) values (?, ?, ?, 1)"),
                   {QStringLiteral("9%1").arg(i), QStringLiteral("S%1").arg(i / 2), QString(name + QString::number(i))});
        db.run(QStringLiteral("COMMIT"));
    }

private slots:
    void initTestCase()
    {
        SetupOptions options;
        options.demoData = false;
        QVERIFY(layOutProgramFolder(m_dir.path(), options));
        m_urun = ProgramFolder(m_dir.path()).urunDbs();
        LocalDb db(m_urun);
        for (const Product& p : kProducts)
            db.run(QStringLiteral("insert into kasa (barkod, stkod, cinsi, brfiyat, fiyat1, fiyat2, fiyat3, fiyat4, fiyat5)"
                                  " values (?, ?, ?, ?, 0, 0, ?, 0, 0)"),
                   {QString::fromUtf8(p.barkod), QString::fromUtf8(p.stkod), QString::fromUtf8(p.cinsi), p.brfiyat,
                    p.fiyat3});
        // The database is closed before copying, so the copy on disk is complete.
        db.close();
        QVERIFY(QFile::copy(m_urun, m_urun + QStringLiteral(".ilk")));
    }

    // Every case starts from the fixture store, without an index.
    void init()
    {
        // The index goes first, then the store is replaced from the pristine copy. No case sees
        // another case's rows or index.
        QFile::remove(StockSearchIndex::pathFor(m_urun));
        QFile::remove(m_urun);
        QVERIFY(QFile::copy(m_urun + QStringLiteral(".ilk"), m_urun));
    }

    void indexGivesTheRowsOfThePlainStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<bool>("onePerCode");
        QTest::addColumn<int>("many"); // products added so that the text is common
        const struct {
            const char* name;
            const char* text;
            bool byCode;
        } cases[] = {
            {"one letter", "a", false}, {"çiç", "çiç", false}, {"dotless ı", "ı", false}, {"ığd", "ığd", false},
            {"dotted i", "iğn", false}, {"quote", "o'lu", false}, {"quote two", "'", false},
            {"percent", "%", false}, {"percent word", "%50", false}, {"underscore", "_", false},
            {"underscore word", "t_ç", false}, {"double quote", "\"özel\"", false}, {"elm", "elm", false},
            {"none", "zzz", false}, {"long", "ççççççççççççççççççççççççççççççç", false},
            {"code", "ck", true}, {"code percent", "%", true}, {"code underscore", "_1", true},
            {"code quote", "x\"", true}, {"code one letter", "1", true}, {"code three", "elm", true},
        };
        // 10,000 letters, percents or quotes: found nowhere, and no error.
        for (const QChar c : {QChar(u'ş'), QChar(u'%'), QChar(u'\'')}) {
            for (bool byCode : {false, true})
                QTest::addRow("10000 x %s%s", qPrintable(QString(c)), byCode ? ", code" : "")
                    << QString(10000, c) << byCode << false << 0;
        }
        // Each of the 21 named cases runs with and without onePerCode and with 0 or 2100 added
        // products: 84 rows, plus the 6 long ones, for 90.
        for (const auto& c : cases) {
            for (bool once : {false, true}) {
                for (int many : {0, 2100}) {
                    QTest::addRow("%s%s%s", c.name, once ? ", once" : "", many ? ", many" : "")
                        << QString::fromUtf8(c.text) << c.byCode << once << many;
                }
            }
        }
    }
    void indexGivesTheRowsOfThePlainStatement()
    {
        QFETCH(QString, text);
        QFETCH(bool, byCode);
        QFETCH(bool, onePerCode);
        QFETCH(int, many);
        if (many)
            addProducts(many, byCode ? QStringLiteral("Elmas ") : QStringLiteral("Elma Çeşit "));
        const StockQuery q{text, byCode, onePerCode, QString()};
        // indexed starts true, so the next check proves that searchAll set it to false.
        bool indexed = true;
        const QList<StockRow> plain = searchAll(q, &indexed);
        QVERIFY(!indexed);
        QCOMPARE(m_error, QString());
        // The same query then runs again after a build, and this time it must go through the
        // index.
        QVERIFY(StockSearchIndex::build(m_urun, nullptr));
        const QList<StockRow> viaIndex = searchAll(q, &indexed);
        QVERIFY(indexed);
        QCOMPARE(m_error, QString());
        const QStringList expected = plainRows(m_urun, q);
        // Rows of equal names may come in any order: compare the names in
        // order and the rows as a whole.
        auto names = [](const QStringList& rows) {
            QStringList n;
            for (const QString& r : rows)
                n << r.section(u'|', 0, 0);
            return n;
        };
        auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        // "ift" matches only the DB code, whose two barcodes have different names. One row per
        // code may then show either name, so only the plain path is checked for that text.
        const bool ambiguous = onePerCode && text.contains(QLatin1String("ift")); // names differ within a code
        if (!ambiguous) {
            QCOMPARE(names(keys(viaIndex, onePerCode)), names(expected));
            QCOMPARE(sorted(keys(viaIndex, onePerCode)), sorted(expected));
        }
        QCOMPARE(sorted(keys(plain, onePerCode)), sorted(expected));
    }

    void onePerCodeCountsTheBarcodes()
    {
        // The expectations are the same before and after the build, which happens on the loop's
        // second pass.
        for (bool indexed : {false, true}) {
            if (indexed)
                QVERIFY(StockSearchIndex::build(m_urun, nullptr));
            // A1 appears once per barcode (1001 and 1002). With onePerCode it appears once, with
            // count 2. ELM9 is not matched because a name search does not look at codes.
            QCOMPARE(keys(searchAll({QStringLiteral("elm"), false, false, QString()}), false),
                     (QStringList{"ELMA|A1", "ELMA|A1", "Elmalı Turta|B2"}));
            QCOMPARE(keys(searchAll({QStringLiteral("elm"), false, true, QString()}), true),
                     (QStringList{"ELMA|A1|2", "Elmalı Turta|B2|1"}));
            // The DB code's two barcodes collapse to one row even though their names differ.
            QCOMPARE(keys(searchAll({QStringLiteral("ift ad"), false, true, QString()}), true).size(), 1);
        }
    }

    void priceFollowsThePriceLevel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("fytno");
        QTest::addColumn<QString>("price");
        // fytno picks the price column. A zero level price falls back to brfiyat, and so do Genel,
        // an unknown level and any code search. Prices use a decimal comma with no trailing zeros:
        // 55.5 gives "55,5" and 50 gives "50".
        QTest::newRow("level price") << "çiçek bal" << false << "Fiyat3" << "280";
        QTest::newRow("decimal level price") << "elmalı" << false << "Fiyat3" << "50";
        QTest::newRow("decimal base price") << "elmalı" << false << "Fiyat1" << "55,5";
        QTest::newRow("zero level price gives brfiyat") << "ığdır" << false << "Fiyat3" << "90";
        QTest::newRow("general") << "çiçek bal" << false << "Genel" << "300";
        QTest::newRow("unknown level") << "çiçek bal" << false << "Fiyat9" << "300";
        QTest::newRow("code search: always brfiyat") << "ÇK1" << true << "Fiyat3" << "300";
    }
    void priceFollowsThePriceLevel()
    {
        QFETCH(QString, text);
        QFETCH(bool, byCode);
        QFETCH(QString, fytno);
        QFETCH(QString, price);
        for (bool indexed : {false, true}) {
            if (indexed)
                QVERIFY(StockSearchIndex::build(m_urun, nullptr));
            const QList<StockRow> rows = searchAll({text, byCode, false, fytno});
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].fiyat, price);
        }
    }

    void replacedStoreMakesTheIndexStale()
    {
        // refresh builds the index and stamps it, so isCurrent holds until the store is written
        // again.
        QVERIFY(StockSearchIndex::refresh(m_urun, nullptr));
        QVERIFY(StockSearchIndex::isCurrent(m_urun));
        QTest::qWait(20); // a later modification time
        {
            LocalDb db(m_urun);
            db.run(QStringLiteral("insert into kasa (barkod, stkod, cinsi, brfiyat) values ('2001', 'YN', 'Yeni Elma', 1)"));
        }
        // One insert after the stamp makes the index stale. The search below still finds the new
        // row through the plain statement.
        QVERIFY(!StockSearchIndex::isCurrent(m_urun));
        bool indexed = true;
        QCOMPARE(searchAll({QStringLiteral("yeni elm"), false, false, QString()}, &indexed).size(), 1);
        QVERIFY(!indexed); // the plain statement answers until the index is built again
        QVERIFY(StockSearchIndex::refresh(m_urun, nullptr));
        QCOMPARE(searchAll({QStringLiteral("yeni elm"), false, false, QString()}, &indexed).size(), 1);
        QVERIFY(indexed);
    }

    // The build says how far it has come while it runs, for the window,
    // and nothing once it has ended.
    void buildReportsItsProgress()
    {
        // 20,000 rows make the build last long enough for progress to be sampled.
        addProducts(20000, QStringLiteral("Dizin "));
        // With no build running, no progress is reported.
        QVERIFY(!StockSearchIndex::buildProgress(m_urun));
        std::atomic<bool> built{false}, ok{false};
        std::thread builder([this, &built, &ok] {
            ok = StockSearchIndex::build(m_urun, nullptr);
            built = true;
        });
        QList<int> seen;
        // The main thread polls as fast as it can and records each distinct value. The values must
        // never decrease and must not exceed 100.
        while (!built) {
            const std::optional<int> p = StockSearchIndex::buildProgress(m_urun);
            if (p && (seen.isEmpty() || seen.last() != *p))
                seen.append(*p);
        }
        builder.join();
        QVERIFY(ok);
        QVERIFY2(!seen.isEmpty(), "no progress was seen while the index was built");
        QVERIFY2(std::is_sorted(seen.begin(), seen.end()), qPrintable(QStringLiteral("progress went back")));
        QVERIFY(seen.last() <= 100);
        QVERIFY(!StockSearchIndex::buildProgress(m_urun));
        // Progress is kept per store path, so another path reports none even while this store's
        // index exists.
        QVERIFY(!StockSearchIndex::buildProgress(m_urun + QStringLiteral(".baska")));
        bool indexed = false;
        // "dizin 1999" matches Dizin 1999 and Dizin 19990 to 19999 among the names 0 to 19999: 11
        // rows.
        QCOMPARE(searchAll({QStringLiteral("dizin 1999"), false, false, QString()}, &indexed).size(), 11);
        QVERIFY(indexed);
    }

    // A build waits between its pieces while a search reads the store
    // without an index, and goes on once the search is done.
    void buildWaitsForAPlainSearch()
    {
        addProducts(2000, QStringLiteral("Dizin "));
        std::atomic<bool> built{false};
        std::thread builder;
        {
            // While this scope is alive, the build has started but stays at progress 0. Once the
            // scope ends, the build continues.
            const StockSearchIndex::PlainSearchScope searching;
            builder = std::thread([this, &built] {
                StockSearchIndex::build(m_urun, nullptr);
                built = true;
            });
            // After 300 ms the build must not have finished, which shows it is held by the open
            // scope.
            QTest::qWait(300);
            QVERIFY(!built);
            QCOMPARE(StockSearchIndex::buildProgress(m_urun), std::optional<int>(0));
        }
        // The build is given up to 20 seconds to finish once the scope is gone, and must then
        // leave a current index.
        QTRY_VERIFY_WITH_TIMEOUT(built, 20000);
        builder.join();
        QVERIFY(StockSearchIndex::isCurrent(m_urun));
    }

    // A store the index cannot be built from is never stamped as indexed.
    void storeWithoutProductTableGetsNoIndex()
    {
        {
            LocalDb db(m_urun);
            // failed() is checked so the case does not go on with the table still in place.
            QVERIFY(!db.run(QStringLiteral("drop table kasa")).failed());
        }
        QString error;
        // The build fails, and its error names the missing table.
        QVERIFY(!StockSearchIndex::build(m_urun, &error));
        QVERIFY(error.contains(QStringLiteral("kasa")));
        QVERIFY(!StockSearchIndex::isCurrent(m_urun));
        // No index file is left behind, so a later search cannot take a half-built index for a
        // current one.
        QVERIFY(!QFile::exists(StockSearchIndex::pathFor(m_urun)));
    }

    void missingStoreEndsTheSearchQuietly()
    {
        QVERIFY(QFile::remove(m_urun));
        StockSearch search(m_urun);
        QString error;
        // start returns false, sets an error and leaves the search at its end, so a drain loop
        // like searchAll stops at once.
        QVERIFY(!search.start({QStringLiteral("elma"), false, false, QString()}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(search.atEnd());
    }

    void modelReadsPagesAsTheListScrolls()
    {
        // 2*kPage+10 rows: the search loads one page, each fetchMore adds another, and the last
        // page holds 10.
        addProducts(2 * StockListModel::kPage + 10, QStringLiteral("Sayfa "));
        QVERIFY(StockSearchIndex::build(m_urun, nullptr));
        StockListModel model(m_urun);
        QSignalSpy finished(&model, &StockListModel::searchFinished);
        model.search({QStringLiteral("sayfa"), false, false, QString()});
        QVERIFY(finished.wait());
        // searchFinished's first argument is true for a search that succeeded.
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(model.rowCount(), StockListModel::kPage);
        QVERIFY(model.canFetchMore(QModelIndex()));
        model.fetchMore(QModelIndex());
        QTRY_COMPARE(model.rowCount(), 2 * StockListModel::kPage);
        model.fetchMore(QModelIndex());
        QTRY_COMPARE(model.rowCount(), 2 * StockListModel::kPage + 10);
        QTRY_VERIFY(!model.canFetchMore(QModelIndex()));
        // A new search replaces the rows, even while pages of the old one are on their way.
        model.fetchMore(QModelIndex());
        model.search({QStringLiteral("çiç"), false, false, QString()});
        QVERIFY(finished.wait());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("ÇİÇEK Balı"));
    }
};

// QTEST_GUILESS_MAIN uses a QCoreApplication, because the model and searches need an event loop
// but no widgets.
QTEST_GUILESS_MAIN(TestStockSearch)
#include "test_stock_search.moc"
