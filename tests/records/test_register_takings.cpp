// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/register_takings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Receipt must be a registered meta type to serve as a QTest data column.
Q_DECLARE_METATYPE(RegisterTakings::Receipt)

namespace {

// Amounts are whole hundredths: a cash of 1700 is printed as 17,00.
RegisterTakings::Receipt receipt(const QString& number, qint64 cash, qint64 b1, qint64 b2, qint64 b3)
{
    RegisterTakings::Receipt r;
    r.number = number;
    r.cash = cash;
    r.banks[0] = b1;
    r.banks[1] = b2;
    r.banks[2] = b3;
    return r;
}

} // namespace

class TestRegisterTakings : public QObject {
    Q_OBJECT
private slots:
    void lineLayout_data()
    {
        QTest::addColumn<RegisterTakings::Receipt>("receipt");
        QTest::addColumn<QByteArray>("line");
        // Each line is the number and four amounts separated by ";", ended by CR LF.
        QTest::newRow("cash") << receipt(QStringLiteral("0007"), 1700, 0, 0, 0) << QByteArray("0007;17,00;0,00;0,00;0,00\r\n");
        // Amounts print without thousand separators: 2017005 hundredths becomes 20170,05, and 5
        // becomes 0,05.
        QTest::newRow("split, kuruş") << receipt(QStringLiteral("0008"), 5, 2017005, 0, 99)
                                      << QByteArray("0008;0,05;20170,05;0,00;0,99\r\n");
        // The field separator and the CR LF are dropped from the number, so the line keeps its
        // five fields.
        QTest::newRow("separator in the number") << receipt(QStringLiteral("00;9\r\n"), 100, 0, 0, 0)
                                                 << QByteArray("009;1,00;0,00;0,00;0,00\r\n");
        QTest::newRow("negative") << receipt(QStringLiteral("0010"), -1250, 0, 0, 0)
                                  << QByteArray("0010;-12,50;0,00;0,00;0,00\r\n");
    }
    void lineLayout()
    {
        QFETCH(RegisterTakings::Receipt, receipt);
        QFETCH(QByteArray, line);
        QCOMPARE(RegisterTakings::line(receipt), line);
    }

    // Appended lines read back as they were written; a foreign line is counted, not read.
    void appendAndReadBack()
    {
        QTemporaryDir dir;
        const QDate day(2026, 12, 11);
        const QString path = dir.filePath(RegisterTakings::fileName(day, QStringLiteral("001")));
        QCOMPARE(RegisterTakings::fileName(day, QStringLiteral("001")), QStringLiteral("OKC111226.001"));
        // Set to -1 beforehand, so the check shows that read sets it to 0 even when no file
        // exists.
        int unread = -1;
        QVERIFY(RegisterTakings::read(path, &unread).isEmpty()); // no file: an empty day
        QCOMPARE(unread, 0);
        const QList<RegisterTakings::Receipt> written{receipt(QStringLiteral("0001"), 1650, 0, 0, 0),
                                                      receipt(QStringLiteral("0002"), 1000, 0, 4550, 0)};
        for (const RegisterTakings::Receipt& r : written)
            QVERIFY(RegisterTakings::append(dir.path(), QStringLiteral("001"), day, r));
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        // Two foreign lines: one whose cash has a single decimal digit and one with no fields at
        // all. Both are counted in unread.
        f.write("0003;12,5;0,00;0,00;0,00\r\nbozuk satır\r\n");
        f.close();
        const QList<RegisterTakings::Receipt> back = RegisterTakings::read(path, &unread);
        QCOMPARE(back.size(), 2);
        QCOMPARE(unread, 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back[i].number, written[i].number);
            QCOMPARE(back[i].cash, written[i].cash);
            QCOMPARE(back[i].banks[1], written[i].banks[1]);
            // total() agrees for the written and the read receipt, so the bank amounts survive the
            // round trip as well.
            QCOMPARE(back[i].total(), written[i].total());
        }
    }
};

QTEST_GUILESS_MAIN(TestRegisterTakings)
#include "test_register_takings.moc"
