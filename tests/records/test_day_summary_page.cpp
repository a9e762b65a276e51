// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/program_folder.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "records/daily_totals.h"
#include "records/daily_totals_window.h"
#include "records/day_summary_page.h"
#include "records/movement_file.h"
#include "records/register_takings.h"
#include "printing/system_printers.h"
#include "records/takings_chart.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "shell/textcodec.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixed day every test pins the clock to. Movement files are named after it, so three days
// earlier gives the name HR081226.002 for register 002, as the unreadable-record message expects.
const QDate kToday(2026, 12, 11);

// Builds a receipt with one line, paid wholly in cash. The one total string fills the unit price,
// the line total, the grand total and the cash amount, so cashSale(day, "40,00") adds 40 to that
// day's cash and nothing to card. Amounts are written with a decimal comma, as the page shows
// them.
MovementFile::SaleRecord cashSale(const QDate& day, const char* total)
{
    MovementFile::SaleRecord s;
    s.fisno = QStringLiteral("0001");
    s.when = QDateTime(day, QTime(12, 0));
    s.ftno = QStringLiteral("A000000001");
    SaleLine l;
    l[ColStockCode] = QStringLiteral("EKM001");
    l[ColName] = QStringLiteral("Ekmek");
    l[ColVat] = QStringLiteral("1");
    l[ColDepartment] = QStringLiteral("1");
    l[ColUnitPrice] = QString::fromLatin1(total);
    l[ColQuantity] = QStringLiteral("1");
    l[ColDiscountTotal] = QStringLiteral("0,00");
    l[ColLineTotal] = QString::fromLatin1(total);
    s.lines = {l};
    s.grandTotal = s.cash = QString::fromLatin1(total);
    s.card = QStringLiteral("0,00");
    return s;
}

// Runs pdftotext with -layout and "-" so the text comes back on standard output, waiting up to 30
// seconds. If the tool is missing or too slow, the result is empty and the contains checks that
// follow fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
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
        // The clock is pinned to 18:00 on kToday, so the window opens on that date and the chart's
        // last day is kToday.
        Clock::setSource([] { return QDateTime(kToday, QTime(18, 0)); });
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), cashSale(kToday, "40,00"), false));
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("002"), cashSale(kToday, "10,00"), false));
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), cashSale(kToday.addDays(-3), "25,00"),
                                     false));
        // The totals file claims 45 in cash while the movements hold 40 + 10 = 50. That gap gives
        // the 5,00 difference checked below.
        QVERIFY(DailyTotals::write(DailyTotals::path(folder.haraketDir(), kToday), DailyTotals::Kind::Cash, 45));
        // A file for register 002, three days back, whose single record does not follow the record
        // layout. Only that earlier day must report it, by file name.
        QFile broken(folder.haraketDir() + u'/' + MovementFile::fileName(kToday.addDays(-3), QStringLiteral("002")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("01-FIS-0001-08/12/2026-10:00:00<#>\r\n");
        broken.close();

        DailyTotalsWindow window(folder);
        DaySummaryPage* page = window.summaryPage();
        QCOMPARE(page->datePicker()->date(), kToday);
        // Two receipts today, one from each register, are counted together.
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("fisSayisi"))->text(), QStringLiteral("2"));
        auto* payments = page->findChild<QTableWidget*>(QStringLiteral("odemeTablosu"));
        // Columns as used here: 1 is the movements' total (50,00), 3 is the totals file (45,00)
        // and 4 is their difference (45 to 50 gives 5,00). Row 1 is card, which both sides leave
        // at zero.
        QCOMPARE(payments->item(0, 1)->text(), QStringLiteral("50,00"));
        QCOMPARE(payments->item(0, 3)->text(), QStringLiteral("45,00"));
        QCOMPARE(payments->item(0, 4)->text(), QStringLiteral("5,00"));
        QCOMPARE(payments->item(1, 4)->text(), QStringLiteral("0,00"));
        // The cash line alone cannot tell; the sum of cash and card can.
        QCOMPARE(payments->item(2, 0)->text(), QStringLiteral("Satış Toplamı"));
        QCOMPARE(payments->item(2, 4)->text(), QStringLiteral("5,00"));
        // Only the sum row's difference turns red; the cash row shows its 5,00 in another colour.
        QCOMPARE(payments->item(2, 4)->foreground().color(), QColor(Qt::red));
        QVERIFY(payments->item(0, 4)->foreground().color() != QColor(Qt::red));
        // On a day with a difference the note label carries text.
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("odemeNotu"))->text().isEmpty());
        const QList<TakingsChart::Day> days = page->findChild<TakingsChart*>(QStringLiteral("grafik"))->days();
        // The chart holds 14 days ending on the selected day. Index 13 is kToday with 40 + 10 =
        // 50; index 10 is three days earlier, with the 25,00 sale.
        QCOMPARE(days.size(), 14);
        QCOMPARE(days.last().date, kToday);
        QCOMPARE(days.last().takings, 50.0);
        QCOMPARE(days.at(10).takings, 25.0);
        // All of today's files read, so the unreadable label stays empty.
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("okunamayan"))->text().isEmpty());

        // Setting the window's date moves the page with it. Three days back there is one readable
        // receipt and no totals file, hence "dosya yok". The broken file is counted and named.
        window.datePicker()->setDate(kToday.addDays(-3));
        QCOMPARE(page->datePicker()->date(), kToday.addDays(-3));
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("fisSayisi"))->text(), QStringLiteral("1"));
        QCOMPARE(payments->item(0, 3)->text(), QStringLiteral("dosya yok"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("okunamayan"))->text(),
                 QStringLiteral("1 kayıt okunamadı: HR081226.002: dosya kayıt düzeninde değil"));
        // The link works both ways: the page's picker sets the window's picker too.
        page->datePicker()->setDate(kToday);
        QCOMPARE(window.datePicker()->date(), kToday);
    }

    // A day paid through the register: its takings come from the register's
    // own record, and a correct day shows no red.
    void registerTakingsMakeTheDayAgree()
    {
        Clock::setSource([] { return QDateTime(kToday, QTime(18, 0)); });
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), cashSale(kToday, "40,00"), false));
        // The register's own record for receipt 0001. Its 4000 shows as 40,00 in row 1, column 2,
        // while the totals file below says 0 in cash; the sum row still ends at 0,00.
        QVERIFY(RegisterTakings::append(folder.haraketDir(), QStringLiteral("001"), kToday,
                                        {QStringLiteral("0001"), 0, {4000, 0, 0}}));
        QVERIFY(DailyTotals::write(DailyTotals::path(folder.haraketDir(), kToday), DailyTotals::Kind::Cash, 0));
        DailyTotalsWindow window(folder);
        auto* payments = window.summaryPage()->findChild<QTableWidget*>(QStringLiteral("odemeTablosu"));
        QCOMPARE(payments->item(1, 2)->text(), QStringLiteral("40,00"));
        // Every row's difference cell is checked, not just the sum row.
        for (int row = 0; row < payments->rowCount(); ++row)
            QVERIFY(payments->item(row, 4)->foreground().color() != QColor(Qt::red));
        QCOMPARE(payments->item(2, 4)->text(), QStringLiteral("0,00"));
    }

    // "Yazdır" prints on the receipt printer of the settings (the demo's
    // fis.pdf); "CSV'ye Aktar" writes the file the user names.
    void printAndExport()
    {
        Clock::setSource([] { return QDateTime(kToday, QTime(18, 0)); });
        QStringList asked;
        // Each message's text is recorded and answered with true, so no dialog waits for a user.
        // The previous handler is kept to be put back at the end.
        const MessageHandler previous = setMessageHandler([&asked](const MessageRequest& r) {
            asked.append(r.text);
            return true;
        });
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), cashSale(kToday, "40,00"), false));
        // A save or print with real system printers; the existing comment names where the output
        // lands.
        SystemPrinters printers;
        DailyTotalsWindow window(folder, &printers);
        DaySummaryPage* page = window.summaryPage();
        page->findChild<QPushButton*>(QStringLiteral("ozetYazdir"))->click();
        const QString printed = pdfText(dir.filePath(QStringLiteral("fis.pdf")));
        QVERIFY2(printed.contains(QStringLiteral("GÜN ÖZETİ 11.12.2026")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("40,00")));
        // A print that succeeds raises no message.
        QVERIFY(asked.isEmpty());

        QString suggested;
        const QString csv = dir.filePath(QStringLiteral("ozet.csv"));
        // Replaces the file dialog: records the suggested path and answers with the test's csv
        // path.
        DaySummaryPage::setExportPathChooser([&](QWidget*, const QString& s) {
            suggested = s;
            return csv;
        });
        page->findChild<QPushButton*>(QStringLiteral("ozetCsv"))->click();
        // The suggested name is GunOzeti_ followed by the day as ddMMyy, so 11.12.2026 gives
        // 111226, placed in the program folder.
        QCOMPARE(suggested, dir.filePath(QStringLiteral("GunOzeti_111226.csv")));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The export is in Windows-1254, with ";" between fields and CRLF line ends; its first
        // line is the title and the date.
        QVERIFY(TextCodec::fromCp1254(written.readAll()).startsWith(QStringLiteral("Gün Özeti;11.12.2026\r\n")));
        QCOMPARE(asked, QStringList{QStringLiteral("Gün özeti yazıldı: ") + csv});

        // Given up in the file dialog: nothing written, nothing said.
        asked.clear();
        // An empty path is how the chooser reports that the user gave up.
        DaySummaryPage::setExportPathChooser([](QWidget*, const QString&) { return QString(); });
        page->findChild<QPushButton*>(QStringLiteral("ozetCsv"))->click();
        QVERIFY(asked.isEmpty());
        // Put back before `asked` goes out of scope, since the installed handler holds a reference
        // to it.
        setMessageHandler(previous);
    }

    // Ctrl+PgDown / Ctrl+PgUp turn the page even from a date picker, which
    // would otherwise take them as ten days.
    void pageKeys()
    {
        Clock::setSource([] { return QDateTime(kToday, QTime(18, 0)); });
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        DailyTotalsWindow window{ProgramFolder(dir.path())};
        // The window must be shown and active so that the key clicks go through real focus
        // handling.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.datePicker()->setFocus();
        QTest::keyClick(window.datePicker(), Qt::Key_PageDown, Qt::ControlModifier);
        // Ctrl+PgDown from the window's date picker moves to page 1 without touching the date, and
        // focus lands on the summary page's own picker.
        QCOMPARE(window.pages()->currentIndex(), 1);
        QCOMPARE(window.datePicker()->date(), kToday);
        QCOMPARE(QApplication::focusWidget(), window.summaryPage()->datePicker());
        QTest::keyClick(window.summaryPage()->datePicker(), Qt::Key_PageDown, Qt::ControlModifier);
        // From index 1 the same key goes back to 0, so turning pages wraps around.
        QCOMPARE(window.pages()->currentIndex(), 0);
        QTest::keyClick(window.datePicker(), Qt::Key_PageUp, Qt::ControlModifier);
        // Ctrl+PgUp from page 0 wraps back to page 1, and the summary page keeps the day.
        QCOMPARE(window.pages()->currentIndex(), 1);
        QCOMPARE(window.summaryPage()->datePicker()->date(), kToday);
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets need.
QTEST_MAIN(TestDaySummaryPage)
#include "test_day_summary_page.moc"
