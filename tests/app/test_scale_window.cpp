// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "support/file_contents.h"
#include "support/modal.h"
#include "support/till_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kLabel = QStringLiteral("2700042007507"); // 750 g of product code 00042

} // namespace

// A weighed label scanned on the sales window and saved with F2.
class TestScaleWindow : public QObject, private TillFixture {
    Q_OBJECT
private:
    // Both tests read this one instant: the till's clock returns it, and movementFile() takes its
    // date, so the file the test looks for is the one the till writes.
    QDateTime m_now{QDate(2026, 12, 11), QTime(9, 15, 0)};

    // Before the till opens, this adds one product to the product database and writes the given
    // value to terazi/aktif in the parameter file.
    void openWithScale(const QString& aktif)
    {
        QVERIFY(openTill(defaultOptions(), [aktif](const ProgramFolder& f) {
            // The product code matches the label's, and the price 450.0 is for a KG unit, so a 750
            // g label comes to 450 × 0.750 = 337.50.
            LocalDb(f.urunDbs())
                .run(QStringLiteral("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {QStringLiteral("00042"), QStringLiteral("KYM001"), QStringLiteral("Dana Kiyma"),
                      QStringLiteral("KG"), 1, 450.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, QStringLiteral("30"),
                      QStringLiteral("1")});
            QVERIFY(Ini::writeKey(QStringLiteral("terazi"), QStringLiteral("aktif"), aktif, f.paramTkm()));
        }));
    }

    QString movementFile() const
    {
        return folder().haraketDir() + u'/' + MovementFile::fileName(m_now.date(), QStringLiteral("001"));
    }

private slots:
    void initTestCase()
    {
        // The lambda captures this and returns m_now on every call, so a change to m_now would
        // move the till's clock too.
        Clock::setSource([this] { return m_now; });
        // Every question the till asks is answered yes, so no message box waits for a key.
        setMessageHandler([](const MessageRequest&) { return true; });
    }

    void cleanup()
    {
        closeTill();
    }

    void weighedLineSaved()
    {
        openWithScale(QStringLiteral("1"));
        scan(kLabel);
        QVERIFY(!m_window->isBlinking());
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(text("gentop1"), QStringLiteral("337,50"));
        // This is registered before F2 opens the record-type dialog, which is modal and would
        // block key(). It presses F2 inside the dialog, the choice the daily cash total below is
        // checked against.
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        key(Qt::Key_F2);

        const QStringList lines = fileLines(movementFile());
        // The test fixes only the first three lines: the block start, the sale line and the total
        // line.
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("01-FIS-")));
        // Code, product code and name are padded to 40, 40 and 80 characters. The fixed-width
        // columns that follow carry the price 450,00, the weight 0,750 and the total 337,50.
        QCOMPARE(lines.at(1), QStringLiteral("02-SAT-") + MovementFile::field(QStringLiteral("KYM001"), 40) + u'-'
                                  + MovementFile::field(QStringLiteral("00042"), 40) + u'-'
                                  + MovementFile::field(QStringLiteral("Dana Kiyma"), 80)
                                  + QStringLiteral("-1 -1 -450,00      -0,750       -0,00        -337,50      "));
        QCOMPARE(lines.at(2), QStringLiteral("03-TOP-337,50      "));
        // The daily cash total keeps its own text form, 337,5 without the trailing zero of the
        // movement file.
        QCOMPARE(DailyTotals::readText(DailyTotals::path(folder().haraketDir(), m_now.date()), DailyTotals::Kind::Cash),
                 QStringLiteral("337,5"));
        // A saved sale empties the window.
        QVERIFY(m_window->sale(0)->isEmpty());
    }

    // Switched off, as kur leaves it: the label is an unknown barcode and
    // nothing is written.
    void switchedOffLabelIsUnknown()
    {
        openWithScale(QStringLiteral("0"));
        // The parameter file's bytes are kept here, so the last check proves that neither the scan
        // nor F2 rewrote it.
        QFile param(folder().paramTkm());
        QVERIFY(param.open(QIODevice::ReadOnly));
        const QByteArray before = param.readAll();
        param.close();
        scan(kLabel);
        // Blinking is how the window refuses an unknown barcode; nothing is added to the sale.
        QVERIFY(m_window->isBlinking());
        QVERIFY(m_window->sale(0)->isEmpty());
        // F2 on an empty sale must not create the day's movement file.
        key(Qt::Key_F2);
        QVERIFY(!QFile::exists(movementFile()));
        QVERIFY(param.open(QIODevice::ReadOnly));
        QCOMPARE(param.readAll(), before);
    }
};

QTEST_MAIN(TestScaleWindow)
#include "test_scale_window.moc"
