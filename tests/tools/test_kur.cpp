// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_setup.h"
#include "support/laid_out_folder.h"

#include "config/localdb.h"
#include "config/program_folder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class TestKur : public QObject {
    Q_OBJECT
private slots:
    void laysOutAWholeFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kasa"));
        QString error;
        QVERIFY2(setupProgramFolder(path, SetupOptions{}, &error), qPrintable(error));
        const ProgramFolder folder(path);
        for (const QString& sub : {folder.haraketDir(), folder.posfisDir(), folder.tsrmDefaultDir(), folder.tsrmDir()})
            QVERIFY2(QDir(sub).exists(), qPrintable(sub));
        for (const QString& file : {folder.dataDbs(), folder.fisDbs(), folder.urunDbs(), folder.cariDbs(),
                                    folder.paramTkm(), folder.iadeParamTkm(), folder.sifreTkm(),
                                    folder.kopruSettingIni(), folder.sndOn(), folder.sndOff()})
            QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    void refusesAnExistingFolderUnlessTold()
    {
        QTemporaryDir dir;
        QFile marker(dir.filePath(QStringLiteral("param.tkm")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("[param]\r\nkasa=007\r\n");
        marker.close();
        QString refusal;
        QVERIFY(!setupProgramFolder(dir.path(), SetupOptions{}, &refusal));
        QVERIFY(!refusal.isEmpty());
        QVERIFY(!QFile::exists(ProgramFolder(dir.path()).dataDbs()));

        SetupOptions force;
        force.registerName = QStringLiteral("002");
        QVERIFY(layOutProgramFolder(dir.path(), force));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QVERIFY(marker.readAll().contains("kasa=002\r\n"));
    }

    // Something in the way of one part of the folder: the set-up fails, also
    // without a place for the text, and the text names what could not be made.
    void failsWhereSomethingIsInTheWay_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("demoHost");
        QTest::addColumn<QString>("expected"); // %1 is the program folder
        QTest::newRow("movement folder") << "haraket" << false << false << "Klasör oluşturulamadı: %1/haraket";
        QTest::newRow("demo host folder") << "demo-host" << false << true << "Klasör oluşturulamadı: %1/demo-host";
        QTest::newRow("demo host database")
            << "demo-host/ETA_DEMO_2026.db" << true << true << "Veritabanı oluşturulamadı: %1/demo-host/ETA_DEMO_2026.db";
        QTest::newRow("product store") << "URUN.dbs" << true << false << "Veritabanı oluşturulamadı: %1/URUN.dbs";
        QTest::newRow("invoice layout") << "Tsrm/Tsrm/IadeFaturasi" << true << false
                                        << "Fatura tasarımları yazılamadı: %1/Tsrm/Tsrm";
        QTest::newRow("parameter file") << "iadeparam.tkm" << true << false << "Parametre dosyaları yazılamadı: %1";
        QTest::newRow("sound") << "sndoff.sun" << true << false << "Ses dosyaları yazılamadı: %1";
    }
    void failsWhereSomethingIsInTheWay()
    {
        QFETCH(QString, inTheWay);
        QFETCH(bool, isFolder);
        QFETCH(bool, demoHost);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(inTheWay);
        if (isFolder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SetupOptions options;
        options.overwrite = true;
        options.demoHost = demoHost;
        QVERIFY(!setupProgramFolder(dir.path(), options));
        QString error;
        QVERIFY(!setupProgramFolder(dir.path(), options, &error));
        QCOMPARE(error, expected.arg(dir.path()));
    }

    void demoShopIsRealistic()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY2(setupProgramFolder(dir.path(), SetupOptions{}, &error), qPrintable(error));
        LocalDb urun(ProgramFolder(dir.path()).urunDbs());
        QSet<QString> rates;
        for (DbRows r = urun.run(QStringLiteral("select distinct kdv from kasa")); !r.eof(); r.next())
            rates.insert(r.text(QStringLiteral("kdv")));
        QCOMPARE(rates, (QSet<QString>{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20")}));
        QVERIFY(urun.run(QStringLiteral("select count(*) as n from kasa")).number(QStringLiteral("n")) >= 30);
        QVERIFY(urun.run(QStringLiteral("select stkod from kasa group by stkod having count(*) > 1")).eof() == false);
        QVERIFY(urun.run(QStringLiteral("select * from kasa where indirm > 0")).eof() == false);
        QVERIFY(urun.run(QStringLiteral("select * from kasa where fiyat2 > 0")).eof() == false);
        // Lookups by barcode and stock code use indexes.
        QVERIFY(urun.run(QStringLiteral("EXPLAIN QUERY PLAN select * from kasa where barkod=?"), {QStringLiteral("1")})
                    .text(QStringLiteral("detail")).contains(QStringLiteral("INDEX")));

        LocalDb cari(ProgramFolder(dir.path()).cariDbs());
        QSet<QString> kinds;
        for (DbRows r = cari.run(QStringLiteral("select efat from cari")); !r.eof(); r.next())
            kinds.insert(r.text(QStringLiteral("efat")));
        QVERIFY(kinds.contains(QStringLiteral("1")) && kinds.contains(QStringLiteral("2")) && kinds.contains(QString()));
    }

    void soundsAreWaves()
    {
        const QByteArray wav = makeToneWav(1000, 100);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(2205 * 2));
    }
};

QTEST_APPLESS_MAIN(TestKur)
#include "test_kur.moc"
