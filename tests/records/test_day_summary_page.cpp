#include "config/program_folder.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "records/daily_totals.h"
#include "records/daily_totals_window.h"
#include "records/day_summary_page.h"
#include "records/movement_file.h"
#include "records/takings_chart.h"
#include "shell/clock.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kToday(2026, 12, 11);

MovementFile::Sale cashSale(const QDate& day, const char* total)
{
    MovementFile::Sale s;
    s.fisno = QStringLiteral("0001");
    s.when = QDateTime(day, QTime(12, 0));
    s.ftno = QStringLiteral("A000000001");
    SaleLine l;
    l[ColStokKodu] = QStringLiteral("EKM001");
    l[ColCinsi] = QStringLiteral("Ekmek");
    l[ColKdv] = QStringLiteral("1");
    l[ColDep] = QStringLiteral("1");
    l[ColBirimFiyat] = QString::fromLatin1(total);
    l[ColMiktar] = QStringLiteral("1");
    l[ColIndTop] = QStringLiteral("0,00");
    l[ColToplamTutar] = QString::fromLatin1(total);
    s.lines = {l};
    s.gentop = s.nkit = QString::fromLatin1(total);
    s.krd = QStringLiteral("0,00");
    return s;
}

} // namespace

// The summary page on the administrator's daily totals window: it follows
// the window's date, shows a difference to the totals file and names what
// it could not read.
class TestDaySummaryPage : public QObject {
    Q_OBJECT
private slots:
    void followsTheDayAndShowsDifferences()
    {
        Clock::setSource([] { return QDateTime(kToday, QTime(18, 0)); });
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), cashSale(kToday, "40,00"), false));
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("002"), cashSale(kToday, "10,00"), false));
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), cashSale(kToday.addDays(-3), "25,00"),
                                     false));
        QVERIFY(DailyTotals::write(DailyTotals::path(folder.haraketDir(), kToday), DailyTotals::Kind::Nakit, 45));
        QFile broken(folder.haraketDir() + u'/' + MovementFile::fileName(kToday.addDays(-3), QStringLiteral("002")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("01-FIS-0001-08/12/2026-10:00:00<#>\r\n");
        broken.close();

        DailyTotalsWindow window(folder);
        DaySummaryPage* page = window.summaryPage();
        QCOMPARE(page->datePicker()->date(), kToday);
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("fisSayisi"))->text(), QStringLiteral("2"));
        auto* payments = page->findChild<QTableWidget*>(QStringLiteral("odemeTablosu"));
        QCOMPARE(payments->item(0, 1)->text(), QStringLiteral("50,00"));
        QCOMPARE(payments->item(0, 2)->text(), QStringLiteral("45,00"));
        QCOMPARE(payments->item(0, 3)->text(), QStringLiteral("5,00"));
        QCOMPARE(payments->item(1, 3)->text(), QStringLiteral("0,00"));
        const QList<TakingsChart::Day> days = page->findChild<TakingsChart*>(QStringLiteral("grafik"))->days();
        QCOMPARE(days.size(), 14);
        QCOMPARE(days.last().date, kToday);
        QCOMPARE(days.last().takings, 50.0);
        QCOMPARE(days.at(10).takings, 25.0);
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("okunamayan"))->text().isEmpty());

        window.datePicker()->setDate(kToday.addDays(-3));
        QCOMPARE(page->datePicker()->date(), kToday.addDays(-3));
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("fisSayisi"))->text(), QStringLiteral("1"));
        QCOMPARE(payments->item(0, 2)->text(), QStringLiteral("dosya yok"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("okunamayan"))->text(),
                 QStringLiteral("1 kayıt okunamadı: HR081226.002: dosya kayıt düzeninde değil"));
        page->datePicker()->setDate(kToday);
        QCOMPARE(window.datePicker()->date(), kToday);
    }
};

QTEST_MAIN(TestDaySummaryPage)
#include "test_day_summary_page.moc"
