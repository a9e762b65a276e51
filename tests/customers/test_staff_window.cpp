// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "customers/staff_window.h"
#include "records/receipt.h"
#include "printing/system_printers.h"
#include "app/sales_status_bar.h"
#include "shell/host_connection.h"
#include "shell/host_settings.h"
#include "shell/message.h"
#include "support/host_fixture.h"
#include "support/modal.h"
#include "support/till_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Exercises the staff picker dialog against a demo host database reached through ODBC, in list
// mode and in personal-code mode, on its own and when opened from the sales window. initTestCase
// installs a message handler that records each warning in m_asked instead of showing it, lays out
// the host with extra staff rows, and opens one HostConnection that the cases share. init clears
// m_asked, so each case sees only its own warnings. openWindow shows the dialog and blocks until
// its list has arrived, and typeCode feeds the password box as keystrokes ending in Return. The
// sales-window cases answer the dialog through whenModal and then check the status bar, the panel
// label and a printed PDF receipt.
const char* const kSkip = "The SQLite3 ODBC driver is not registered (odbcinst -q -d); scripts/install-deps.sh installs libsqliteodbc.";

// A demo host in `dir` with `statements` run on its company database.
bool layOutHost(const QString& dir, const QStringList& statements)
{
    // makeDemoHost fills error on failure, and the error is logged, so a failed setup shows its
    // reason before the caller's QVERIFY fails.
    if (QString error; !makeDemoHost(dir, QStringLiteral("master"), QStringLiteral("ETA_DEMO_2026"), &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // The statements run only after the demo host exists, so they can extend the demo's tables or
    // drop them.
    return changeFixture(dir + QStringLiteral("/demo-host/ETA_DEMO_2026.db"), statements);
}

// True only if connectFinished came within 20 seconds and the company database is open afterwards.
bool connectHost(HostConnection& host, const QString& dir)
{
    HostSettings s;
    s.server = demoHostServer(dir);
    s.msql = QStringLiteral("master");
    s.sql = QStringLiteral("ETA_DEMO_2026");
    // The spy is created before connectToHost, so a signal emitted during that call is still
    // counted.
    QSignalSpy done(&host, &HostConnection::connectFinished);
    host.connectToHost(s);
    return done.wait(20000) && host.companyOpen();
}

// The text of a PDF, words joined by single spaces.
QString pdfText(const QString& pdf)
{
    // pdftotext keeps the layout and writes to standard output ("-"). simplified() collapses the
    // layout's runs of spaces and line breaks, so a receipt line can be matched as one phrase. If
    // the tool fails, the result is empty and the caller's check prints that empty text.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

// The staff window on a fixture host database reached through the SQLite
// ODBC driver, alone and from the sales window.
class TestStaffWindow : public QObject {
    Q_OBJECT
private:
    // The host shared by every case. Cases that need a different database lay out their own in a
    // local QTemporaryDir.
    QTemporaryDir m_hostDir;
    std::unique_ptr<HostConnection> m_host;
    // Each warning as "text | caption", in the order it was raised.
    QStringList m_asked;

    // Opens the window on `host` and waits for its list.
    static std::unique_ptr<StaffWindow> openWindow(HostConnection* host, bool byCode)
    {
        // staffShown is spied before show() because loading can start then. staffLoaded() is
        // checked first, so a list that has already arrived does not turn the wait into a
        // 20-second timeout.
        auto w = std::make_unique<StaffWindow>(host, byCode);
        QSignalSpy shown(w.get(), &StaffWindow::staffShown);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the staff window did not become active");
        if (!w->staffLoaded() && !shown.wait(20000))
            qFatal("the staff list did not come");
        return w;
    }
    // These helpers find children by object name, so the tests depend on the names l1 and Text1
    // staying the same.
    static QTreeWidget* list(QWidget* w) { return w->findChild<QTreeWidget*>(QStringLiteral("l1")); }
    static QLineEdit* codeBox(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    static void typeCode(QWidget* w, const QString& code)
    {
        codeBox(w)->setFocus();
        QTest::keyClicks(codeBox(w), code);
        QTest::keyClick(codeBox(w), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // The handler returns true for every message, so no message box blocks the run and each
        // warning can be compared afterwards.
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text + QStringLiteral(" | ") + messageCaption(r.title));
            return true;
        });
        // Skipping in initTestCase skips every case, since all of them need the driver.
        if (!odbcDriverRegistered(QStringLiteral("SQLite3")))
            QSKIP(kSkip);
        // Beside the demo's three: a code two staff share, one with letters,
        // one without a code.
        QVERIFY(layOutHost(m_hostDir.path(),
                           {QStringLiteral("insert into PERSONEL (PERKOD, PERADSOYAD, PEROZKOD) values "
                                           "('P004', 'Ali Kaya', '2222'), ('P005', 'Zeynep Ak', 'Ab12'), "
                                           "('P006', 'Kodsuz Personel', '')")}));
        m_host = std::make_unique<HostConnection>();
        QVERIFY(connectHost(*m_host, m_hostDir.path()));
    }

    void init() { m_asked.clear(); }

    // In list mode f1 is shown and f2 is hidden. The rows keep the table's insertion order, and
    // each item's UserRole holds the staff code and personal code between "<\>" markers. For
    // example, row 1 holds "<\>P002<\>2222<\>".
    void listIsShownWithTheFirstRowSelected()
    {
        auto w = openWindow(m_host.get(), false);
        QCOMPARE(w->windowTitle(), QStringLiteral("PERSONEL"));
        QCOMPARE(w->objectName(), QStringLiteral("PER"));
        QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("f1"))->isVisible());
        QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("f2"))->isVisible());
        QTreeWidget* l1 = list(w.get());
        QCOMPARE(l1->headerItem()->text(0), QStringLiteral("PERSONEL ADI"));
        QStringList names;
        for (int i = 0; i < l1->topLevelItemCount(); ++i)
            names.append(l1->topLevelItem(i)->text(0));
        QCOMPARE(names, (QStringList{"Ayşe Yılmaz", "Mehmet Öztürk", "Şule Çelik", "Ali Kaya", "Zeynep Ak",
                                     "Kodsuz Personel"}));
        QCOMPARE(l1->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("<\\>P002<\\>2222<\\>"));
        QCOMPARE(l1->currentItem(), l1->topLevelItem(0));
        QVERIFY(l1->topLevelItem(0)->isSelected());
        QCOMPARE(QApplication::focusWidget(), l1);

        // Enter takes the selected row.
        QTest::keyClick(l1, Qt::Key_Down);
        QTest::keyClick(l1, Qt::Key_Down);
        QTest::keyClick(l1, Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(w->chosen()->code, QStringLiteral("P003"));
        QCOMPARE(w->chosen()->name, QStringLiteral("Şule Çelik"));
        // Accepting a row raises no warning.
        QCOMPARE(m_asked, QStringList());
    }

    void byPersonalCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code"); // empty: nobody
        QTest::newRow("exact") << "1111" << "P001";
        // P002 and P004 both have 2222. The first match in list order wins.
        QTest::newRow("shared code takes the first") << "2222" << "P002";
        QTest::newRow("letters as typed") << "Ab12" << "P005";
        // Matching is exact: letter case and surrounding spaces are not normalised, so these rows
        // find nobody.
        QTest::newRow("other letter case") << "ab12" << "";
        QTest::newRow("leading space") << " 1111" << "";
        QTest::newRow("trailing space") << "1111 " << "";
        QTest::newRow("unknown") << "9999" << "";
        // An empty entry finds nobody, even though P006 has an empty personal code.
        QTest::newRow("empty box chooses nobody") << "" << "";
    }
    void byPersonalCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        auto w = openWindow(m_host.get(), true);
        QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("f1"))->isVisible());
        QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("f2"))->isVisible());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("sifreEtiket"))->buddy(), codeBox(w.get()));
        QCOMPARE(codeBox(w.get())->echoMode(), QLineEdit::Password);
        QCOMPARE(list(w.get())->topLevelItemCount(), 6); // filled in both modes
        typeCode(w.get(), typed);
        // When nothing matches, the window warns, stays open, clears the box and keeps focus there
        // so the code can be typed again.
        if (code.isEmpty()) {
            QCOMPARE(m_asked, QStringList{"GİRİLEN ŞİFREYİ KULLANAN PERSONEL BULUNAMADI... | UYARI"});
            QVERIFY(w->isVisible());
            QVERIFY(!w->chosen());
            QCOMPARE(codeBox(w.get())->text(), QString());
            QCOMPARE(QApplication::focusWidget(), codeBox(w.get()));
        } else {
            QCOMPARE(m_asked, QStringList());
            QCOMPARE(w->result(), int(QDialog::Accepted));
            QCOMPARE(w->chosen()->code, code);
        }
    }

    // A cashier quicker than the host: Enter before the list came waits for it.
    void enterBeforeTheListWaits()
    {
        // The dialog is built directly rather than through openWindow, so the code can be typed
        // before staffLoaded() is true. The dialog must hold on to the Enter and resolve it once
        // the list arrives.
        StaffWindow w(m_host.get(), true);
        QSignalSpy shown(&w, &StaffWindow::staffShown);
        QSignalSpy finished(&w, &QDialog::finished);
        w.show();
        QVERIFY(!w.staffLoaded());
        typeCode(&w, QStringLiteral("3333"));
        // finished is emitted only when the dialog closes, which happens after the late list has
        // resolved the code to P003.
        QVERIFY(finished.wait(20000));
        QCOMPARE(w.chosen()->name, QStringLiteral("Şule Çelik"));
        QCOMPARE(m_asked, QStringList());
    }

    void unreadableStaffGivesAnEmptyList_data()
    {
        QTest::addColumn<QStringList>("statements"); // on the company database
        QTest::addColumn<bool>("connected");
        // In the first row the host is never connected. In the other rows the connection succeeds
        // but the staff query fails.
        QTest::newRow("no host connection") << QStringList() << false;
        QTest::newRow("no staff table") << QStringList{"drop table PERSONEL"} << true;
        // The table lacks PEROZKOD, so the staff query cannot be read even though the table
        // exists.
        QTest::newRow("a column missing")
            << QStringList{"drop table PERSONEL", "create table PERSONEL (PERKOD text, PERADSOYAD text)",
                           "insert into PERSONEL values ('P001', 'Ayşe Yılmaz')"}
            << true;
    }
    void unreadableStaffGivesAnEmptyList()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, connected);
        QTemporaryDir dir;
        QVERIFY(layOutHost(dir.path(), statements));
        HostConnection host;
        if (connected)
            QVERIFY(connectHost(host, dir.path()));
        // Both modes run on the same host, and m_asked is cleared on each pass so the warnings are
        // compared per mode.
        for (const bool byCode : {true, false}) {
            m_asked.clear();
            auto w = openWindow(&host, byCode);
            QCOMPARE(list(w.get())->topLevelItemCount(), 0);
            // The empty list says why.
            auto* reason = w->findChild<QLabel*>(QStringLiteral("durum"));
            QVERIFY(reason && reason->isVisible());
            // QVERIFY2 prints the actual reason text when the prefix does not match.
            QVERIFY2(reason->text().startsWith(QStringLiteral("Personel listesi sunucudan okunamadı")), qPrintable(reason->text()));
            // In code mode a typed code against the empty list warns and leaves the window open.
            // List mode closes instead.
            if (byCode) {
                typeCode(w.get(), QStringLiteral("1111"));
                QCOMPARE(m_asked, QStringList{"GİRİLEN ŞİFREYİ KULLANAN PERSONEL BULUNAMADI... | UYARI"});
                QVERIFY(w->isVisible());
            } else {
                // Enter on an empty list closes the window and chooses nobody.
                QTest::keyClick(list(w.get()), Qt::Key_Return);
                QCOMPARE(w->result(), int(QDialog::Rejected));
                QVERIFY(!w->isVisible());
            }
            QVERIFY(!w->chosen());
        }
        // Without any host at all, the same.
        auto none = openWindow(nullptr, false);
        QCOMPARE(list(none.get())->topLevelItemCount(), 0);
        QCOMPARE(none->findChild<QLabel*>(QStringLiteral("durum"))->text(),
                 QStringLiteral("Sunucu bağlantısı yok: personel listesi okunamadı."));
    }

    // From the sales window: Ctrl+P and the button choose the cashier for the
    // status bar, Esc leaves it, and the receipt carries it.
    void salesWindowCashierOnTheReceipt()
    {
        // PdfPrinters writes each printed document to pdf, so the receipt's text can be read back
        // with pdftotext.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("fis.pdf"));
        PdfPrinters printers({QStringLiteral("TM-T20")}, pdf);
        TillFixture t;
        t.services = TillServices{m_host.get(), &printers};
        // Before the till opens, the callback points the receipt printer at the name PdfPrinters
        // offers and sets yazdirma to '1'.
        QVERIFY(t.openTill(TillFixture::defaultOptions(), [](const ProgramFolder& f) {
            LocalDb(f.dataDbs()).run(QStringLiteral("Update yazici set yazici1 = 'TM-T20', yazdirma = '1' Where id ='1'"));
        }));
        auto* bar = t.m_window->findChild<SalesStatusBar*>(QStringLiteral("s1"));
        QLabel* panel = t.field<QLabel>("personel");
        QCOMPARE(bar->cashierCode(), QString());

        auto* button = t.field<QPushButton>("personel1");
        QCOMPARE(button->text(), QStringLiteral("Personel  [Ctrl+P]"));
        QVERIFY(button->isEnabled());

        // Ctrl+P, the second name, Enter.
        whenModal(QStringLiteral("PER"), [](QWidget* modal) {
            QTRY_COMPARE(list(modal)->topLevelItemCount(), 6);
            QTest::keyClick(list(modal), Qt::Key_Down);
            QTest::keyClick(list(modal), Qt::Key_Return);
        });
        t.key(Qt::Key_P, Qt::ControlModifier);
        // The panel keeps the chosen code in its "kod" property and shows the name as its text.
        QCOMPARE(panel->property("kod").toString(), QStringLiteral("P002"));
        QCOMPARE(panel->text(), QStringLiteral("Mehmet Öztürk"));
        // QTRY allows focus to come back to the sales box some time after the dialog closes.
        QTRY_COMPARE(QApplication::focusWidget(), t.box());

        // The button, then Esc: nothing changes.
        whenModal(QStringLiteral("PER"), [](QWidget* modal) {
            QTRY_COMPARE(list(modal)->topLevelItemCount(), 6);
            QTest::keyClick(list(modal), Qt::Key_Escape);
        });
        button->click();
        QCOMPARE(bar->cashierCode(), QStringLiteral("P002"));
        QCOMPARE(bar->cashierName(), QStringLiteral("Mehmet Öztürk"));

        // One scanned item, then F2 to finish the sale. F2 also answers the fiskaydettipiform
        // modal, which is set up before the key that opens it.
        t.scan(QStringLiteral("8690000000277"));
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        t.key(Qt::Key_F2);
        // The case waits until the exchange is no longer busy, so the document count and the PDF
        // are read only after printing has ended.
        QTRY_VERIFY(!t.m_window->exchangeBusy());
        QCOMPARE(printers.documents(), 1);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Kasiyer: P002 Mehmet Öztürk")), qPrintable(text));

        t.closeTill();
    }

    // With `per` "1" the sales window opens the code box.
    void salesWindowByPersonalCode()
    {
        // Only the host is set here. No printers are needed because nothing is printed.
        TillFixture t;
        t.services.host = m_host.get();
        QVERIFY(t.openTill(TillFixture::defaultOptions(), [](const ProgramFolder& f) {
            // Setting per to '1' makes Ctrl+P open the dialog in personal-code mode, with the list
            // box f1 hidden.
            LocalDb(f.dataDbs()).run(QStringLiteral("Update per set per = '1' Where id ='1'"));
        }));
        whenModal(QStringLiteral("PER"), [](QWidget* modal) {
            QVERIFY(!modal->findChild<QGroupBox*>(QStringLiteral("f1"))->isVisible());
            typeCode(modal, QStringLiteral("Ab12"));
        });
        t.key(Qt::Key_P, Qt::ControlModifier);
        auto* bar = t.m_window->findChild<SalesStatusBar*>(QStringLiteral("s1"));
        // Ab12 is P005's personal code, typed in the same letter case.
        QCOMPARE(bar->cashierCode(), QStringLiteral("P005"));
        QCOMPARE(bar->cashierName(), QStringLiteral("Zeynep Ak"));
        t.closeTill();
    }

    // The shared host is released here, at the end of the run, before the members are destroyed.
    void cleanupTestCase() { m_host.reset(); }
};

// QTEST_MAIN creates a full QApplication, because the cases show widgets and wait for window
// activation.
QTEST_MAIN(TestStaffWindow)
#include "test_staff_window.moc"
