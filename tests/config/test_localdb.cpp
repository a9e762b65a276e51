// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"

#include "config/program_folder.h"

#include "shell/textcodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Tests LocalDb and DbRows against one program folder laid out once for all slots, so a slot that
// changes a store affects later slots; insertUpdateDelete removes the row it adds.
class TestLocalDb : public QObject {
    Q_OBJECT
private:
    // The directory lives as long as the test object and is removed with it; every store path
    // below is built inside it.
    QTemporaryDir m_dir;
    // Builds the path again on each call from the directory path, so the helpers keep no state
    // between slots.
    QString urun() const { return ProgramFolder(m_dir.path()).urunDbs(); }
    QString cari() const { return ProgramFolder(m_dir.path()).cariDbs(); }

private slots:
    void initTestCase()
    {
        // Runs once before any slot; if this fails, later slots would only see StoreUnreachable
        // instead of their own checks.
        QVERIFY(layOutProgramFolder(m_dir.path()));
    }

    void missingStoreIsNeverCreated()
    {
        // Nothing in the laid-out folder has this name, so the open has to fail.
        const QString path = m_dir.filePath(QStringLiteral("yok.dbs"));
        LocalDb db;
        DbFailure failure;
        // open reports failure by its return value and fills the DbFailure given by pointer.
        QVERIFY2(!db.open(path, &failure), "a missing store opened");
        QCOMPARE(failure.kind, DbFailure::StoreUnreachable);
        // A failed open must not create the file as a side effect.
        QVERIFY(!QFile::exists(path));
        // Every run on it gives the failed open.
        const DbRows rows = db.run(QStringLiteral("select 1"));
        QVERIFY(rows.failed());
        QVERIFY(rows.eof());
        QCOMPARE(rows.failure().kind, DbFailure::StoreUnreachable);
        QCOMPARE(rows.failure().message, failure.message);
        // The message names the path, so the missing store can be told from the others.
        QVERIFY(rows.failure().message.contains(path));
        // Binding through the constructor gives the same message as a failed open, so both ways
        // share one failure text.
        QCOMPARE(LocalDb(path).run(QStringLiteral("select 1")).failure().message, failure.message);
        db.close(); // harmless when not bound
        // After close the object still answers each run with StoreUnreachable, not an empty
        // success.
        QCOMPARE(db.run(QStringLiteral("select 1")).failure().kind, DbFailure::StoreUnreachable);
        QVERIFY(!QFile::exists(path));
    }

    void errorsOfStatementsAndFields()
    {
        LocalDb db(urun());
        const DbRows missingTable = db.run(QStringLiteral("select * from yok"));
        QVERIFY(missingTable.failed());
        // A bad statement is StatementFailed, distinct from StoreUnreachable, so callers can tell
        // a broken query from a missing store.
        QCOMPARE(missingTable.failure().kind, DbFailure::StatementFailed);
        QVERIFY(missingTable.eof());
        // The barcode is bound to the placeholder, not pasted into the SQL text.
        DbRows rows = db.run(QStringLiteral("select * from kasa where barkod=?"), {QStringLiteral("8690000000017")});
        QVERIFY(!rows.failed());
        QVERIFY(!rows.eof());
        // hasFields is false when any named field is absent; cinsi exists but fiyat9 does not.
        QVERIFY(!rows.hasFields({QStringLiteral("cinsi"), QStringLiteral("fiyat9")}));
        // Asking for an absent field gives a null value and does not mark the rows failed.
        QVERIFY(rows.field(QStringLiteral("fiyat9")).isNull());
        rows.next();
        // One row matches this barcode, so a single next reaches the end.
        QVERIFY(rows.eof());
        QVERIFY(!rows.failed());
        // Past the last row no field is present, so hasFields is false even for a real column.
        QVERIFY(!rows.hasFields({QStringLiteral("cinsi")}));
    }

    void stepThatFailsEndsTheRows()
    {
        LocalDb db(urun());
        // The second row overflows only when it is stepped to.
        DbRows rows = db.run(QStringLiteral("select abs(column1) as n from (values (1), (-9223372036854775807 - 1))"));
        QVERIFY(!rows.failed());
        // run has already stepped to the first row, so its value reads before any next.
        QCOMPARE(rows.text(QStringLiteral("n")), QStringLiteral("1"));
        rows.next();
        QVERIFY(rows.eof());
        // A failing step both ends the rows and marks them failed, so a loop on eof stops and the
        // caller can still read why.
        QVERIFY(rows.failed());
        QCOMPARE(rows.failure().kind, DbFailure::StatementFailed);
        QVERIFY(!rows.failure().message.isEmpty());
    }

    void fieldsByNameAndAlias()
    {
        LocalDb db(urun());
        const DbRows rows = db.run(QStringLiteral("select barkod, cinsi as ad, brfiyat, kdv from kasa where stkod=?"),
                                   {QStringLiteral("CAY001")});
        QVERIFY(!rows.eof());
        // Field names match regardless of case: BARKOD finds the barkod column.
        QCOMPARE(rows.text(QStringLiteral("BARKOD")), QStringLiteral("8690000000192"));
        // An alias replaces the column name, so the field is found as ad and not as cinsi.
        QCOMPARE(rows.text(QStringLiteral("ad")), QStringLiteral("Çay Siyah 1 kg"));
        // number gives the field as a double inside an optional; here it holds 219.0.
        QCOMPARE(rows.number(QStringLiteral("brfiyat")), std::optional<double>(219.0));
        QCOMPARE(rows.text(QStringLiteral("kdv")), QStringLiteral("10"));
    }

    void walkRows()
    {
        LocalDb db(urun());
        QStringList barcodes;
        // The usual walk: run stands on the first row, eof ends the loop and next steps; ORDER BY
        // makes the compared list stable.
        for (DbRows rows = db.run(QStringLiteral("select barkod from kasa where stkod=? ORDER BY barkod ASC"),
                                  {QStringLiteral("SU0001")});
             !rows.eof(); rows.next())
            barcodes.append(rows.text(QStringLiteral("barkod")));
        QCOMPARE(barcodes, (QStringList{QStringLiteral("8690000000277"), QStringLiteral("8690000000284")}));
    }

    void turkishUpperLike_data()
    {
        // Each row gives a search fragment and the names expected, in the order the query sorts
        // them.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("çiç finds Çiçek") << "çiç"
                                         << QStringList{QStringLiteral("Ayçiçek Yağı 5 L"), QStringLiteral("Çiçek Balı 850 g")};
        QTest::newRow("dotless ı") << "sıvı" << QStringList{QStringLiteral("Sıvı Sabun 1,5 L")};
        // Under the Turkish rule ASCII i uppercases to İ, so sivi becomes SİVİ while Sıvı becomes
        // SIVI, and nothing matches.
        QTest::newRow("ascii i is not ı") << "sivi" << QStringList{};
        // Bisküvi uppercases to BİSKÜVİ, the same as the search, so the dotted capital matches.
        QTest::newRow("dotted i") << "BİSKÜVİ" << QStringList{QStringLiteral("Çikolatalı Bisküvi")};
        QTest::newRow("ş and ğ") << "şeker" << QStringList{QStringLiteral("Toz Şeker 1 kg")};
        // The quote is a bound value, so it neither breaks the SQL nor matches anything, as no
        // name holds d'.
        QTest::newRow("quote is just text") << "d'" << QStringList{};
    }
    void turkishUpperLike()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        LocalDb db(urun());
        QStringList names;
        // Both sides go through UPPER so the match ignores case by the store's rule; the % on each
        // side matches the fragment anywhere in the name.
        for (DbRows rows = db.run(QStringLiteral("select cinsi from kasa where UPPER(cinsi) like UPPER(?) ORDER BY cinsi ASC"),
                                  {QString(u'%' + search + u'%')});
             !rows.eof(); rows.next())
            names.append(rows.text(QStringLiteral("cinsi")));
        QCOMPARE(names, found);
    }

    // The store's UPPER takes a short road for the letters of product names;
    // on every text it must give exactly what the general Turkish rule gives.
    void upperMatchesTheTurkishRuleOnAnyText()
    {
        // Mixes Turkish letter pairs, ASCII, LIKE wildcards, a quote, other Latin, Greek and
        // Cyrillic letters, a no-break space and one character outside the BMP that needs a
        // surrogate pair.
        const QString letters = QStringLiteral("aAiIıİçÇğĞöÖşŞüÜzZ09 %_'-éÉàÀÿ÷×ßµ°ª€ЖжΣσ\u00A0")
            + QString::fromUcs4(U"\U0001F600");
        LocalDb db(urun());
        // Setting the variable replays a failing run; without it a fixed seed makes every run test
        // the same texts.
        const quint32 seed = qEnvironmentVariableIsSet("KASAPRO_PROPERTY_SEED")
            ? quint32(qEnvironmentVariableIntValue("KASAPRO_PROPERTY_SEED")) : 20261212u;
        QRandomGenerator random(seed);
        const QList<uint> codePoints = letters.toUcs4();
        for (int round = 0; round < 2000; ++round) {
            QString text;
            // Lengths run from 0 to 11, so the empty text is tested too.
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i) {
                // Picks whole code points, so the character outside the BMP is never split into a
                // lone surrogate.
                const char32_t letter = codePoints.at(random.bounded(codePoints.size()));
                text += QString::fromUcs4(&letter, 1);
            }
            const DbRows rows = db.run(QStringLiteral("select UPPER(?) as u"), {text});
            // eof here means the statement failed, so its message is shown.
            QVERIFY2(!rows.eof(), qPrintable(rows.failure().message));
            // The message carries the seed and the text so a mismatch can be rerun with the
            // environment variable.
            QVERIFY2(rows.text(QStringLiteral("u")) == TextCodec::trUpper(text),
                     qPrintable(QStringLiteral("seed %1, text \"%2\": %3 against %4")
                                    .arg(seed).arg(text, rows.text(QStringLiteral("u")), TextCodec::trUpper(text))));
        }
    }

    void insertUpdateDelete()
    {
        // The row added here is deleted at the end, leaving cari in the shared folder as
        // initTestCase laid it out.
        LocalDb db(cari());
        const QString title = QStringLiteral("O'Neil Gıda");
        // NULL in the first column lets the store assign the id; the eight placeholders take the
        // eight bound values, the quoted title among them.
        db.run(QStringLiteral("INSERT INTO cari values(NULL,'',?,?,?,?,?,?,?,?,'')"),
               {title, QString(), QString(), QString(), QString(), QString(), QStringLiteral("Van"), QString()});
        // Read straight after the insert, before any other statement adds a row.
        const qint64 id = db.lastInsertId();
        QVERIFY(id > 0);
        DbRows rows = db.run(QStringLiteral("select * from cari where id=?"), {id});
        QCOMPARE(rows.text(QStringLiteral("unvan")), title);
        // Muş checks that non-ASCII text goes in and comes back unchanged.
        db.run(QStringLiteral("Update cari set sehir = ? Where id = ?"), {QStringLiteral("Muş"), id});
        QCOMPARE(db.run(QStringLiteral("select sehir from cari where id=?"), {id}).text(QStringLiteral("sehir")),
                 QStringLiteral("Muş"));
        db.run(QStringLiteral("DELETE FROM cari where id=?"), {id});
        // changes counts the rows hit by the last statement; exactly one shows the where clause
        // matched only the new id.
        QCOMPARE(db.changes(), 1);
        QVERIFY(db.run(QStringLiteral("select * from cari where id=?"), {id}).eof());
    }

    void numbersFromText_data()
    {
        // stored is bound as it is, so each row tests how number reads one kind of value.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("real") << QVariant(12.5) << true << 12.5;
        QTest::newRow("integer") << QVariant(7) << true << 7.0;
        // Dot for thousands and comma for decimals: 1.234,50 reads as 1234.5.
        QTest::newRow("turkish text") << QVariant(QStringLiteral("1.234,50")) << true << 1234.5;
        QTest::newRow("not a number") << QVariant(QStringLiteral("on iki")) << false << 0.0;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false << 0.0;
        // An empty QVariant binds as SQL NULL, which gives no number.
        QTest::newRow("NULL") << QVariant() << false << 0.0;
    }
    void numbersFromText()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, ok);
        QFETCH(double, value);
        LocalDb db(urun());
        const DbRows rows = db.run(QStringLiteral("select ? as fiyat"), {stored});
        // On rows with ok false only emptiness is checked; value is not used there.
        if (ok)
            QCOMPARE(rows.number(QStringLiteral("fiyat")), std::optional<double>(value));
        else
            QVERIFY(!rows.number(QStringLiteral("fiyat")));
    }

    void rowsOutliveTheConnection()
    {
        LocalDb db(urun());
        DbRows rows = db.run(QStringLiteral("select cinsi from kasa where stkod=?"), {QStringLiteral("EKM001")});
        db.close();
        // The first row still reads after close, so DbRows keep their data past the connection's
        // life.
        QCOMPARE(rows.text(QStringLiteral("cinsi")), QStringLiteral("Ekmek 250 g"));
    }
};

// Runs the slots without creating an application object, so nothing tested here may need one.
QTEST_APPLESS_MAIN(TestLocalDb)
#include "test_localdb.moc"
