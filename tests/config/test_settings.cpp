// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/setting_text.h"
#include "config/settings_store.h"
#include "folder_setup.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/numbers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using OptInt = std::optional<int>;
// Registers std::optional<int> so it can be a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(OptInt)

class TestSettings : public QObject {
    Q_OBJECT
private:
    // A fresh folder for every test that changes stores.
    std::unique_ptr<QTemporaryDir> freshFolder()
    {
        // Heap-held so the caller keeps the directory alive; it is removed when the pointer is
        // released.
        auto dir = std::make_unique<QTemporaryDir>();
        SetupOptions options;
        // overwrite and a fixed today make the laid-out stores the same on every run; the date
        // becomes fisnolaritarih, 11.12.2026.
        options.overwrite = true;
        options.today = QDate(2026, 12, 11);
        QString error;
        // A failed setup ends the whole run with the error, since no slot could check anything in
        // a half-made folder.
        if (!setupProgramFolder(dir->path(), options, &error))
            qFatal("%s", qPrintable(error));
        return dir;
    }

private slots:
    void freshFolderIsReadable()
    {
        auto dir = freshFolder();
        const SettingsStore store{ProgramFolder(dir->path())};

        WorkstationSettings ws;
        store.read(ws);
        QCOMPARE(ws.bulses, QStringLiteral("1"));
        QCOMPARE(ws.yazdirma, QStringLiteral("0"));
        QCOMPARE(ws.loginSifre, QString());
        QCOMPARE(ws.msql, QStringLiteral("master"));
        FontStyle list{QStringLiteral("Sans"), 8, true};
        // Joins the stored pieces into the "<>name<>size<>bold" form applyStyleText reads; the
        // list style starts as Sans 8 bold.
        applyStyleText(QStringLiteral("<>") + ws.font + QStringLiteral("<>") + ws.size + QStringLiteral("<>") + ws.bold, list);
        QCOMPARE(list.name, QStringLiteral("DejaVu Sans"));
        QVERIFY(list.size >= 10);
        // The stored background is white, colorNumber(255, 255, 255); selection only has to be
        // present.
        const ListColors colors = parseListColors(ws.listrenk);
        QCOMPARE(colors.background, OptInt(colorNumber(255, 255, 255)));
        QVERIFY(colors.selection.has_value());
        // The stored olcu yields 14 widths; three are spot-checked.
        const QList<OptInt> widths = parseColumnWidths(ws.olcu);
        QCOMPARE(widths.size(), 14);
        QCOMPARE(widths.at(0), OptInt(900));
        QCOMPARE(widths.at(3), OptInt(3225));
        QCOMPARE(widths.at(11), OptInt(1575));

        ReceiptLayoutSettings fis;
        store.read(fis);
        FontStyle header;
        applyStyleText(fis.baslikBilgi, header);
        QVERIFY(!header.name.isEmpty() && header.size > 0);
        // The ust text keeps CRLF line breaks as stored.
        QVERIFY(fis.ust.contains(QStringLiteral("\r\n")));
        QVERIFY(Num::parse(fis.b3).has_value());
        QVERIFY(Num::parse(fis.sol).has_value());

        ParamSettings params;
        store.read(params);
        QCOMPARE(params.kasa, QStringLiteral("001"));
        QCOMPARE(params.fytno, QStringLiteral("Genel"));
        QCOMPARE(params.fisnolari, QStringLiteral("1"));
        // Comes from options.today in freshFolder, written day.month.year.
        QCOMPARE(params.fisnolaritarih, QStringLiteral("11.12.2026"));
        QCOMPARE(params.satir, QStringLiteral("20"));
        QCOMPARE(params.kopya, QStringLiteral("1"));
        QCOMPARE(params.listegrid, QStringLiteral("1"));
        QCOMPARE(params.fattur, QStringLiteral("A"));
        QCOMPARE(params.efatno, QStringLiteral("0"));

        // A fresh folder has returns on and an empty admin password.
        QVERIFY(store.returnsEnabled());
        QCOMPARE(store.adminPassword(), QString());
        // The kopru value is read straight from its ini file, section kopru, key aktif.
        QCOMPARE(Ini::readKey(QStringLiteral("kopru"), QStringLiteral("aktif"),
                              store.folder().kopruSettingIni()), QStringLiteral("0"));
    }

    void writeThenReadBack()
    {
        auto dir = freshFolder();
        const SettingsStore store{ProgramFolder(dir->path())};
        WorkstationSettings ws;
        store.read(ws);
        ws.title = QStringLiteral("Ali'nin Bakkalı"); // a quote is stored, not an error
        // listColorsText builds the listrenk text from two colour numbers; read back it must match
        // exactly.
        ws.listrenk = listColorsText(colorNumber(240, 248, 255), colorNumber(0, 120, 215));
        ws.bulses = QStringLiteral("0");
        ws.loginSifre = QStringLiteral("Gizli");
        // The second argument names the tables to write; only liste is written, so the other
        // changes stay in memory only.
        QVERIFY(store.write(ws, {QStringLiteral("liste")}));

        WorkstationSettings back;
        store.read(back);
        QCOMPARE(back.title, ws.title);
        QCOMPARE(back.listrenk, ws.listrenk);
        // Only the named table was written.
        QCOMPARE(back.bulses, QStringLiteral("1"));
        // loginSifre was changed but its table not written, so the stored empty value comes back.
        QCOMPARE(back.loginSifre, QString());

        // With no table list every table is written, and the held-back changes now reach the
        // store.
        QVERIFY(store.write(ws));
        store.read(back);
        QCOMPARE(back.bulses, QStringLiteral("0"));
        QCOMPARE(back.loginSifre, QStringLiteral("Gizli"));

        ReceiptLayoutSettings fis;
        store.read(fis);
        fis.zno = QStringLiteral("57");
        // The same naming rule for the receipt layout: only zno is written.
        QVERIFY(store.write(fis, {QStringLiteral("zno")}));
        ReceiptLayoutSettings fisBack;
        store.read(fisBack);
        QCOMPARE(fisBack.zno, QStringLiteral("57"));

        // The password with Turkish letters must read back unchanged.
        QVERIFY(store.setAdminPassword(QStringLiteral("Yönetici")));
        QCOMPARE(store.adminPassword(), QStringLiteral("Yönetici"));
        QVERIFY(store.setIadeOn(false));
        QVERIFY(!store.returnsEnabled());
    }

    void missingPiecesLeaveDesignedValues()
    {
        // An empty directory: no program folder is laid out, so data.dbs does not exist.
        QTemporaryDir dir;
        const SettingsStore store{ProgramFolder(dir.path())};
        WorkstationSettings ws;
        // Values set before read stand for designed defaults; read must leave them when the store
        // has nothing for them.
        ws.font = QStringLiteral("Designed");
        ws.bulses = QStringLiteral("designed");
        store.read(ws); // no data.dbs at all
        QCOMPARE(ws.font, QStringLiteral("Designed"));
        QVERIFY(!QFile::exists(store.folder().dataDbs()));
        // write fails without data.dbs and, like a failed LocalDb open, does not create it.
        QVERIFY(!store.write(ws));
        QVERIFY(!QFile::exists(store.folder().dataDbs()));

        // A store with table ses lacking a column and no liste table at all.
        auto fresh = freshFolder();
        const SettingsStore partial{ProgramFolder(fresh->path())};
        {
            LocalDb db(partial.folder().dataDbs());
            db.run(QStringLiteral("DROP TABLE liste"));
            db.run(QStringLiteral("DROP TABLE ses"));
            // The new ses has bulses but no bulmases column, so read fills bulses and leaves
            // bulmases as set.
            db.run(QStringLiteral("CREATE TABLE ses (id TEXT, bulses TEXT)"));
            db.run(QStringLiteral("INSERT INTO ses VALUES ('1', '0')"));
            // yazici keeps its table but loses its rows, so yazici1 stays as set.
            db.run(QStringLiteral("DELETE FROM yazici"));
        }
        WorkstationSettings ws2;
        ws2.font = QStringLiteral("Designed");
        ws2.bulmases = QStringLiteral("designed");
        ws2.yazici1 = QStringLiteral("designed");
        partial.read(ws2);
        // font keeps the value set before read.
        QCOMPARE(ws2.font, QStringLiteral("Designed"));
        QCOMPARE(ws2.bulses, QStringLiteral("0"));
        QCOMPARE(ws2.bulmases, QStringLiteral("designed"));
        QCOMPARE(ws2.yazici1, QStringLiteral("designed"));
        QCOMPARE(ws2.msql, QStringLiteral("master")); // other tables still read

        // A missing param.tkm leaves every key as it was.
        ParamSettings params;
        params.fisnolari = QStringLiteral("designed");
        // With param.tkm gone, read changes no ParamSettings key.
        QFile::remove(partial.folder().paramTkm());
        partial.read(params);
        QCOMPARE(params.fisnolari, QStringLiteral("designed"));
        QCOMPARE(partial.adminPassword(), QString());
        // With sifre.tkm removed as well, adminPassword is still empty rather than failing.
        QFile::remove(partial.folder().sifreTkm());
        QCOMPARE(partial.adminPassword(), QString());
    }

    void paramsWrittenInOrder()
    {
        // No folder is laid out, yet write creates param.tkm.
        QTemporaryDir dir;
        const SettingsStore store{ProgramFolder(dir.path())};
        ParamSettings p;
        p.satir = QStringLiteral("20");
        p.kasa = QStringLiteral("002");
        p.fytno = QStringLiteral("Fiyat2");
        p.cari = QStringLiteral("120.99.001");
        p.fattur = QStringLiteral("A");
        p.fatno = QStringLiteral("123");
        // Every key is written in a fixed order under sections param, cari and sablon, with empty
        // values for keys left unset and CRLF line ends.
        QVERIFY(store.write(p));
        QFile f(store.folder().paramTkm());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so key order, section order, empty values and line ends all
        // belong to the format.
        QCOMPARE(f.readAll(), QByteArray(
            "[param]\r\nsatir=20\r\nkopya=\r\nkasa=002\r\ntkmgen=\r\ntkmposfis=\r\nfisnolari=\r\nkredino=\r\n"
            "iadesatir=\r\niadekopya=\r\nkasadefterip=\r\nkasadefteretacarikod=\r\nlistegrid=\r\nfytno=Fiyat2\r\n"
            "[cari]\r\ncari=120.99.001\r\n"
            "[sablon]\r\nfattur=A\r\nfatno=123\r\nefattur=\r\nefatno=\r\neartur=\r\nearno=\r\n"));
        // setParam writes one key; param finds it with its name in any case.
        QVERIFY(store.setParam(QStringLiteral("fisnolaritarih"), QStringLiteral("11.12.2026")));
        QCOMPARE(store.param(QStringLiteral("FISNOLARITARIH")), QStringLiteral("11.12.2026"));
    }

    void styleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::newRow("full") << "<>Arial<>12<>1" << "Arial" << 12 << true;
        // Without "<>" the text is not in style form and the style stays as it was.
        QTest::newRow("no elements leaves it") << "Arial 12" << "Sans" << 9 << false;
        QTest::newRow("empty leaves it") << "" << "Sans" << 9 << false;
        QTest::newRow("name only") << "<>Courier New" << "Courier New" << 9 << false;
        // A size that is not a number leaves size at 9 while name and bold still apply.
        QTest::newRow("size not a number") << "<>Arial<>büyük<>1" << "Arial" << 9 << true;
        // Sizes the fuzzer found: rounded to nothing, or past what an int holds.
        QTest::newRow("size rounds to 0") << "<>Arial<>0,3<>1" << "Arial" << 9 << true;
        // 3000000000 is past int's 2147483647, so the size is kept at 9.
        QTest::newRow("size too big") << "<>Arial<>3000000000<>0" << "Arial" << 9 << false;
        // 1 followed by 400 zeros is past even a double's range; with no bold piece, bold stays
        // false.
        QTest::newRow("size far too big") << "<>Arial<>1" + QString(400, u'0') << "Arial" << 9 << false;
    }
    void styleText()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, bold);
        // Each row starts from Sans 9 not bold, so fields a row leaves alone show those values.
        FontStyle style{QStringLiteral("Sans"), 9, false};
        applyStyleText(text, style);
        QCOMPARE(style.name, name);
        QCOMPARE(style.size, size);
        QCOMPARE(style.bold, bold);
    }

    void listColors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptInt>("background");
        QTest::addColumn<OptInt>("selection");
        // The two colours are split by "<1234>"; a missing or empty piece leaves that colour
        // unset.
        QTest::newRow("both") << "16777215<1234>8454143" << OptInt(16777215) << OptInt(8454143);
        QTest::newRow("one colour") << "16777215" << OptInt(16777215) << OptInt();
        QTest::newRow("empty") << "" << OptInt() << OptInt();
        // An empty first piece leaves the background unset while the selection still reads.
        QTest::newRow("selection only") << "<1234>255" << OptInt() << OptInt(255);
    }
    void listColors()
    {
        QFETCH(QString, text);
        QFETCH(OptInt, background);
        QFETCH(OptInt, selection);
        const ListColors c = parseListColors(text);
        QCOMPARE(c.background, background);
        QCOMPARE(c.selection, selection);
    }

    void columnWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<OptInt>>("widths");
        // Each width follows a '-', so the empty piece before the first one is skipped.
        QTest::newRow("three") << "-1411-2540-3528" << QList<OptInt>{1411, 2540, 3528};
        QTest::newRow("five elements cover four columns") << "-100-200-300-400" << QList<OptInt>{100, 200, 300, 400};
        QTest::newRow("bad element unset") << "-100-x-300" << QList<OptInt>{100, std::nullopt, 300};
        // 1411,5 reads with a decimal comma and rounds up to 1412.
        QTest::newRow("decimal comma") << "-1411,5" << QList<OptInt>{1412};
        QTest::newRow("empty") << "" << QList<OptInt>{};
        // Found by the fuzzer: a width past what an int holds came back negative.
        QTest::newRow("width too big") << "-2116721<1161<-2232343161614" << QList<OptInt>{std::nullopt, std::nullopt};
        // 2147483646 fits; 2147483648 is one past int's maximum 2147483647, so it is unset.
        QTest::newRow("width just fits") << "-2147483646-2147483648" << QList<OptInt>{2147483646, std::nullopt};
    }
    void columnWidths()
    {
        QFETCH(QString, text);
        QFETCH(QList<OptInt>, widths);
        QCOMPARE(parseColumnWidths(text), widths);
    }

    void codeListsAndColours()
    {
        // Each code is followed by the separator, the last one included; parsing drops the empty
        // piece after it.
        QCOMPARE(codeListText({QStringLiteral("01"), QStringLiteral("02")}), QStringLiteral("01<1234>02<1234>"));
        QCOMPARE(parseCodeList(QStringLiteral("01<1234>02<1234>")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        QCOMPARE(parseCodeList(QString()), QStringList());
        // Red takes the low byte and blue the third: 0,0,255 gives 255 × 65536 = 16711680.
        QCOMPARE(colorNumber(255, 0, 0), 255);
        QCOMPARE(colorNumber(0, 0, 255), 16711680);
        // rgbOf undoes colorNumber, giving each channel back.
        const Rgb rgb = rgbOf(colorNumber(12, 34, 56));
        QCOMPARE(rgb.red, 12);
        QCOMPARE(rgb.green, 34);
        QCOMPARE(rgb.blue, 56);
    }

    void sharedFolderControlFiles()
    {
        QTemporaryDir shared;
        QFile f(SharedFolder::tkmkonPath(shared.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Under kasalar, 001=1 has an update waiting and 002=0 has none; 002 is listed under hrgnd
        // with value x, which holds its sales back.
        f.write("[kasalar]\r\n001=1\r\n002=0\r\n[hrgnd]\r\n002=x\r\n");
        f.close();
        QVERIFY(SharedFolder::updateWaiting(shared.path(), QStringLiteral("001")));
        QVERIFY(!SharedFolder::updateWaiting(shared.path(), QStringLiteral("002")));
        QVERIFY(!SharedFolder::salesHeldBack(shared.path(), QStringLiteral("001")));
        QVERIFY(SharedFolder::salesHeldBack(shared.path(), QStringLiteral("002")));
        // Clearing rewrites tkmkon, so a later read sees no update waiting for 001.
        QVERIFY(SharedFolder::clearUpdateWaiting(shared.path(), QStringLiteral("001")));
        QVERIFY(!SharedFolder::updateWaiting(shared.path(), QStringLiteral("001")));
        // Writes carigonder=1 under section cari in carikon, checked below.
        QVERIFY(SharedFolder::markCustomersSent(shared.path()));
        QCOMPARE(Ini::readKey(QStringLiteral("cari"), QStringLiteral("carigonder"),
                              SharedFolder::carikonPath(shared.path())), QStringLiteral("1"));
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
