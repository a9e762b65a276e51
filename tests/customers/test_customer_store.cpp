// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/program_folder.h"
#include "customers/customer_store.h"
#include "folder_setup.h"
#include "sales/sale_model.h"
#include "support/laid_out_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fields are kept as UTF-8 C strings and turned into QString with fromUtf8 when inserted.
struct Row {
    const char* kod;
    const char* unvan;
    const char* efat;
};

// Titles with Turkish letters, quotes and LIKE wildcards, and two customers
// made at the till (empty code).
const Row kRows[] = {
    {"120.01", "ÇİÇEK Pazarı", "1"}, {"120.02", "Çiçekçi Ayşe", "2"}, {"120.03", "IĞDIR Nakliyat", ""},
    {"120.04", "İĞNE Tuhafiye", ""}, {"120.05", "O'LU Yapı", ""},      {"AB-9", "Demir Ticaret", ""},
    {"120.06", "Yüzde %50 Market", ""}, {"120.07", "Alt_Çizgi Ltd", ""}, {"", "Kasa Müşterisi", ""},
    {"", "Kasa Müşterisi", ""},
};

} // namespace

// Tests CustomerStore against a real cari database, laid out once in initTestCase and restored
// from a snapshot before each case, so every case may change or break the store.
class TestCustomerStore : public QObject {
    Q_OBJECT
private:
    // Holds the laid-out folder for the whole test object; its files go when the object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_cari;

    // A failed search is only logged, so a failing search shows up as an empty or wrong title list
    // in the comparison; titles keep the order search returns.
    QStringList titlesFound(const QString& text)
    {
        QList<Customer> found;
        QString error;
        if (!CustomerStore(m_cari).search(text, &found, &error))
            qWarning() << error;
        QStringList titles;
        for (const Customer& c : found)
            titles << c.unvan;
        return titles;
    }
    // Reads the row straight by SQL instead of through CustomerStore, so the cases see what was
    // really stored; an unknown id gives a Customer with every field empty.
    Customer byId(const QString& id)
    {
        LocalDb db(m_cari);
        const DbRows r = db.run(QStringLiteral("select * from cari where id=?"), {id});
        Customer c;
        if (!r.eof()) {
            c.id = r.text(QStringLiteral("id"));
            c.kod = r.text(QStringLiteral("kod"));
            c.unvan = r.text(QStringLiteral("unvan"));
            c.yet = r.text(QStringLiteral("yet"));
            c.efat = r.text(QStringLiteral("efat"));
            c.ack = r.text(QStringLiteral("ack"));
        }
        return c;
    }

private slots:
    void initTestCase()
    {
        SetupOptions options;
        // With demo data off, the cari table holds only kRows, so the search rows can list every
        // match.
        options.demoData = false;
        QVERIFY(layOutProgramFolder(m_dir.path(), options));
        m_cari = ProgramFolder(m_dir.path()).cariDbs();
        LocalDb db(m_cari);
        for (const Row& r : kRows)
            db.run(QStringLiteral("insert into cari (kod, unvan, efat) values (?, ?, ?)"),
                   {QString::fromUtf8(r.kod), QString::fromUtf8(r.unvan), QString::fromUtf8(r.efat)});
        // The connection is closed before the file is copied, so the snapshot is taken while no
        // connection is open.
        db.close();
        // The ".ilk" copy is the fixture every case starts from.
        QVERIFY(QFile::copy(m_cari, m_cari + QStringLiteral(".ilk")));
    }

    // Every case starts from the fixture store.
    void init()
    {
        // QFile::copy does not overwrite an existing file, so the changed store is removed first.
        QFile::remove(m_cari);
        QVERIFY(QFile::copy(m_cari + QStringLiteral(".ilk"), m_cari));
    }

    void searchMatchesLiterallyWithTurkishRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        // Lower-case ç and i must match upper-case Ç and İ, while ı must match only I, as the next
        // two rows check.
        QTest::newRow("ç folds to Ç, i to İ") << QStringLiteral("çiç")
                                             << QStringList{QStringLiteral("ÇİÇEK Pazarı"), QStringLiteral("Çiçekçi Ayşe")};
        QTest::newRow("dotless ı is I, not İ") << QStringLiteral("ığ") << QStringList{QStringLiteral("IĞDIR Nakliyat")};
        QTest::newRow("dotted i is İ") << QStringLiteral("iğne") << QStringList{QStringLiteral("İĞNE Tuhafiye")};
        QTest::newRow("quote") << QStringLiteral("o'lu") << QStringList{QStringLiteral("O'LU Yapı")};
        QTest::newRow("code") << QStringLiteral("ab-") << QStringList{QStringLiteral("Demir Ticaret")};
        QTest::newRow("percent is literal") << QStringLiteral("%") << QStringList{QStringLiteral("Yüzde %50 Market")};
        QTest::newRow("underscore is literal") << QStringLiteral("_") << QStringList{QStringLiteral("Alt_Çizgi Ltd")};
        // No fixture title holds a backslash, so any match would mean the backslash was taken as
        // more than a literal character.
        QTest::newRow("backslash is literal") << QStringLiteral("\\") << QStringList{};
        // An empty search returns nothing, not the whole table.
        QTest::newRow("empty finds nothing") << QString() << QStringList{};
        // Ten thousand characters must come back as an empty result; the percent row checks that
        // wildcards typed in bulk do not match everything.
        QTest::newRow("10000 letters") << QString(10000, u'ş') << QStringList{};
        QTest::newRow("10000 percents") << QString(10000, u'%') << QStringList{};
    }
    void searchMatchesLiterallyWithTurkishRules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        QCOMPARE(titlesFound(text), titles);
    }

    void quotedTitleIsStoredFoundChangedAndDeleted()
    {
        // The store is const, so insert, update and remove are all callable on a const
        // CustomerStore.
        const CustomerStore store(m_cari);
        Customer c;
        c.unvan = QStringLiteral("Ali'nin Dükkânı");
        // The comment holds SQL text; reading it back unchanged from the table shows it was stored
        // as a value.
        c.ack = QStringLiteral("'; DROP TABLE cari; --");
        QString error;
        QVERIFY2(store.insert(&c, &error), qPrintable(error));
        // insert writes the new row's id back into c, which update and remove then use.
        QVERIFY(!c.id.isEmpty());
        const Customer stored = byId(c.id);
        QCOMPARE(stored.unvan, c.unvan);
        QCOMPARE(stored.ack, c.ack);
        QCOMPARE(stored.kod, QString());
        QCOMPARE(stored.efat, QString()); // empty, not NULL
        QCOMPARE(titlesFound(QStringLiteral("ali'nin")), QStringList{c.unvan});

        c.unvan = QStringLiteral("Ali'nin Yeni Dükkânı");
        QVERIFY2(store.update(c, &error), qPrintable(error));
        // Searching with an upper-case İ finds the lower-case "nin" in the title through the
        // Turkish folding.
        QCOMPARE(titlesFound(QStringLiteral("'NİN")), QStringList{c.unvan});

        QVERIFY2(store.remove(c.id, &error), qPrintable(error));
        QCOMPARE(titlesFound(QStringLiteral("'nin")), QStringList{});
        // Both till customers are still there after the quoted insert, update and delete.
        QCOMPARE(titlesFound(QStringLiteral("kasa")).size(), 2);
    }

    // Both rows have the same title and an empty code, so update and remove must go by id to touch
    // only the chosen one.
    void editChangesOnlyTheSelectedOfTwoWithoutCode()
    {
        QList<Customer> found;
        QVERIFY(CustomerStore(m_cari).search(QStringLiteral("kasa"), &found, nullptr));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].kod, QString());
        Customer second = found[1];
        second.unvan = QStringLiteral("Kasa Müşterisi 2");
        second.yet = QStringLiteral("Veli");
        QVERIFY(CustomerStore(m_cari).update(second, nullptr));
        QCOMPARE(byId(found[0].id).unvan, QStringLiteral("Kasa Müşterisi"));
        QCOMPARE(byId(found[0].id).yet, QString());
        QCOMPARE(byId(second.id).unvan, QStringLiteral("Kasa Müşterisi 2"));
        QCOMPARE(byId(second.id).yet, QStringLiteral("Veli"));

        QVERIFY(CustomerStore(m_cari).remove(found[0].id, nullptr));
        QCOMPARE(titlesFound(QStringLiteral("kasa")), QStringList{QStringLiteral("Kasa Müşterisi 2")});
    }

    // No row has id 9999; update reports that as a failure with a message instead of succeeding on
    // zero rows.
    void updateOfARowThatIsGoneFails()
    {
        Customer c;
        c.id = QStringLiteral("9999");
        c.unvan = QStringLiteral("Yok");
        QString error;
        QVERIFY(!CustomerStore(m_cari).update(c, &error));
        QVERIFY(!error.isEmpty());
    }

    void missingStoreOrTableIsTold_data()
    {
        QTest::addColumn<bool>("dropTable");
        QTest::newRow("no file") << false;
        QTest::newRow("no table cari") << true;
    }
    // Both a missing file and a missing table set missing, fail the search with a message and
    // leave found empty; insert fails too.
    void missingStoreOrTableIsTold()
    {
        QFETCH(bool, dropTable);
        if (dropTable) {
            LocalDb db(m_cari);
            db.run(QStringLiteral("drop table cari"));
        } else {
            QVERIFY(QFile::remove(m_cari));
        }
        QList<Customer> found;
        QString error;
        bool missing = false;
        QVERIFY(!CustomerStore(m_cari).search(QStringLiteral("a"), &found, &error, &missing));
        QVERIFY(missing);
        QVERIFY(!error.isEmpty());
        QVERIFY(found.isEmpty());
        Customer c;
        QVERIFY(!CustomerStore(m_cari).insert(&c, &error));
    }

    // A customer table without a column fails the search and names the
    // column; the store itself is there.
    void tableWithoutAColumnFailsTheSearch()
    {
        {
            LocalDb db(m_cari);
            // The inner scope closes this connection before the store opens its own.
            QVERIFY(!db.run(QStringLiteral("ALTER TABLE cari DROP COLUMN efat")).failed());
        }
        QList<Customer> found;
        QString error;
        // missing starts true, so the check below proves the search set it to false for a store
        // that exists.
        bool missing = true;
        QVERIFY(!CustomerStore(m_cari).search(QStringLiteral("a"), &found, &error, &missing));
        QVERIFY(!missing);
        QVERIFY2(error.contains(QStringLiteral("efat")), qPrintable(error));
    }

    void statusWordsAndTags_data()
    {
        QTest::addColumn<QString>("efat");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("tag");
        QTest::newRow("e-invoice") << "1" << "EFatura" << "1";
        QTest::newRow("e-archive") << "2" << "EArsiv" << "2";
        // Any kind other than "1" or "2" gives no word and no tag.
        QTest::newRow("neither") << "3" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void statusWordsAndTags()
    {
        QFETCH(QString, efat);
        QFETCH(QString, word);
        QFETCH(QString, tag);
        QCOMPARE(efatWord(efat), word);
        Customer c;
        // The tag comes from efat alone, so the tag column matches the row's efat for "1" and "2"
        // and is empty otherwise.
        c.efat = efat;
        // The kind is always the chosen customer's own.
        QCOMPARE(saleCustomerOf(c).tag, tag);
    }

    void saleCustomerTakesTheCardsFields()
    {
        // Every field gets a different value, so a field copied into the wrong place of the sale
        // customer shows up in the comparison.
        const Customer c{QStringLiteral("7"), QStringLiteral("120.01"), QStringLiteral("Ünvan"), QStringLiteral("Yetkili"),
                         QStringLiteral("123"), QStringLiteral("Kadıköy"), QStringLiteral("0216"),
                         QStringLiteral("Adres"), QStringLiteral("İstanbul"), QStringLiteral("not"), QStringLiteral("1")};
        const SaleCustomer s = saleCustomerOf(c);
        const QStringList got{s.ckod, s.unvn, s.yet, s.vno, s.vd, s.tel, s.adr, s.shr};
        QCOMPARE(got, (QStringList{c.kod, c.unvan, c.yet, c.vno, c.vd, c.tel, c.adres, c.sehir}));
    }
};

// QTEST_GUILESS_MAIN is enough here, as no case shows a window.
QTEST_GUILESS_MAIN(TestCustomerStore)
#include "test_customer_store.moc"
