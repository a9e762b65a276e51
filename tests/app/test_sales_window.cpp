// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/settings_store.h"
#include "records/daily_totals.h"
#include "folder_setup.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "support/modal.h"
#include "support/recorded_messages.h"
#include "support/till_fixture.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>


// Drives the sales window through Qt Test with the keys, scans and clicks a cashier would use,
// then checks its labels, sale lines, movement file, daily totals and stored settings. TillFixture
// supplies the window as m_window together with the input and lookup helpers, and init opens a
// fresh till before each test while cleanup closes it afterwards. Messages put to the cashier
// collect in m_asked, and answers to yes/no questions are queued in m_answers; both are wired up
// once in initTestCase. The clock is fixed to one morning so day-dependent files and receipt
// numbers repeat from run to run. Tests that need other stored data call cleanup themselves and
// reopen with a prepare callback.
class TestSalesWindow : public QObject, private TillFixture {
    Q_OBJECT
private:
    // Texts of the messages put to the cashier, collected through recordMessages; tests compare
    // its size, its last entry or filtered entries with what should have been said.
    QStringList m_asked;
    // Answers for yes/no questions; a test sets it, for example to {false}, just before the key
    // that asks. init empties it.
    QList<bool> m_answers;

    // Reads from the first sale only, so every test that uses it works on tab 0.
    QString cell(int row, int col) const { return m_window->sale(0)->cell(row, col); }

    // prepare, when given, receives the program folder before the window reads it; tests use it to
    // plant stored column widths or a receipt number.
    void openWindow(const std::function<void(const ProgramFolder&)>& prepare = {})
    {
        SetupOptions options = defaultOptions();
        // Same day as the clock set in initTestCase; scanNeverAnswersAWindow reads the daily
        // totals of this day.
        options.today = QDate(2026, 12, 11);
        QVERIFY(openTill(options, prepare));
    }

private slots:
    void initTestCase()
    {
        // A fixed time makes the day-dependent files and receipt numbers repeatable.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30)); });
        // Installed once for the whole run; because the lists are members, init only has to clear
        // them.
        recordMessages(&m_asked, &m_answers);
    }

    void init()
    {
        // Cleared before the window opens, so anything asked while opening still shows up;
        // quantityOfAPriceLabel expects it to be empty.
        m_asked.clear();
        m_answers.clear();
        openWindow();
    }

    void cleanup()
    {
        // Runs after each test; tests that reopen with their own data also call it first
        // themselves.
        closeTill();
    }

    // A product store that cannot be read is told once, and the box blinks as for an unknown barcode.
    void unreadableProductStore_data()
    {
        QTest::addColumn<QString>("sql"); // empty: the store is gone
        QTest::newRow("store missing") << QString();
        QTest::newRow("no table kasa") << "drop table kasa";
    }
    void unreadableProductStore()
    {
        QFETCH(QString, sql);
        const ProgramFolder folder(m_dir->path());
        // The product file is either removed or loses the table that lookups need; both must lead
        // to the same single message.
        if (sql.isEmpty())
            QVERIFY(QFile::remove(folder.urunDbs()));
        else
            LocalDb(folder.urunDbs()).run(sql);
        // Two scans but one message: the second failure only blinks and is not asked again.
        scan(QStringLiteral("8690000000017"));
        scan(QStringLiteral("8690000000277"));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().startsWith(QStringLiteral("Ürün veritabanı (URUN.dbs) açılamıyor")));
        QVERIFY(m_window->isBlinking());
        // Neither barcode is rung up while the store cannot be read.
        QVERIFY(m_window->sale(0)->isEmpty());
    }

    // A barcode that was not found stays named under the box until the next scan.
    void notFoundIsNamedUntilTheNextScan()
    {
        scan(QStringLiteral("8690000000999"));
        QCOMPARE(text("bildirim"), QStringLiteral("8690000000999 bulunamadı"));
        // A key press in the box leaves the note alone; only a completed scan replaces or clears
        // it.
        QTest::keyClick(box(), Qt::Key_8); // typing is not a scan yet
        QCOMPARE(text("bildirim"), QStringLiteral("8690000000999 bulunamadı"));
        // Cleared so the typed 8 does not prefix the next barcode.
        box()->clear();
        scan(QStringLiteral("8690000000017"));
        // A found barcode clears the note and adds its line.
        QCOMPARE(text("bildirim"), QString());
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        scan(QStringLiteral("123"));
        scan(QStringLiteral("456"));
        // After two misses in a row the note names only the latest one.
        QCOMPARE(text("bildirim"), QStringLiteral("456 bulunamadı"));
    }

    // While the window is disabled (a store swapped in, the register
    // connecting) a scan is held and rung up once it is enabled again.
    void scanWhileDisabledIsHeld()
    {
        // Keys go to the window itself while it is disabled; nothing is added until enabling it
        // rings up the held scan.
        m_window->setEnabled(false);
        QTest::keyClicks(m_window, QStringLiteral("8690000000017"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(m_window->sale(0)->rowCount(), 0);
        m_window->setEnabled(true);
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(m_window->sale(0)->cell(0, ColBarcode), QStringLiteral("8690000000017"));
    }

    // After a cash sale the total, the money handed over and the change stay
    // in large type until the next scan; a card sale shows nothing.
    void lastCashSaleStaysInSight_data()
    {
        QTest::addColumn<QString>("handedOver"); // typed with F10, empty: none
        QTest::addColumn<int>("kind");           // the record-type dialog's key
        QTest::addColumn<QString>("shown");
        // Worked: 100,00 handed over on a 64,90 sale leaves 35,10 change. With nothing typed after
        // F10 the paid amount is the total, so the change is 0,00; a card sale leaves the note
        // empty.
        QTest::newRow("cash with change") << "100" << int(Qt::Key_F2)
                                          << "Son satış: toplam 64,90 / ödenen 100,00 / para üstü 35,10";
        QTest::newRow("exact cash") << "" << int(Qt::Key_F2) << "Son satış: toplam 64,90 / ödenen 64,90 / para üstü 0,00";
        QTest::newRow("card") << "" << int(Qt::Key_F3) << "";
    }
    void lastCashSaleStaysInSight()
    {
        QFETCH(QString, handedOver);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        scan(QStringLiteral("8690000000345")); // 64,90
        // F8 first makes the whole sale the cash share, then F10 moves to the handed-over box, and
        // Enter computes the change.
        if (!handedOver.isEmpty()) {
            key(Qt::Key_F8); // the whole sale in cash
            key(Qt::Key_F10);
            QTest::keyClicks(field<QLineEdit>("para1"), handedOver);
            key(Qt::Key_Return);
            QCOMPARE(text("prust1"), QStringLiteral("35,10"));
        }
        // Registered before F2 opens the dialog, which is modal; the callback presses the row's
        // key, F2 for cash or F3 for card.
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), static_cast<Qt::Key>(kind));
        key(Qt::Key_F2);
        // QTRY polls, which allows the clearing to happen after the dialog has returned.
        QTRY_VERIFY(m_window->sale(0)->isEmpty());
        QCOMPARE(text("prust1"), QStringLiteral("0,00")); // the sale is cleared, the change is not lost
        QCOMPARE(text("bildirim"), shown);
        // The note is set in large type; 16 points is the smallest size accepted.
        QVERIFY(field<QLabel>("bildirim")->font().pointSize() >= 16);
        // Any scan, even of a found product, clears the last-sale note.
        scan(QStringLiteral("8690000000017"));
        QCOMPARE(text("bildirim"), QString());
    }

    // The window's own slot, as the register's cash payment uses it.
    void lastSaleFromTheRegister()
    {
        // Amounts are in kuruş: 19450 and 20000 show as 194,50 and 200,00, and the change of 5,50
        // is their difference.
        m_window->showLastSale(19450, 20000);
        QCOMPARE(text("bildirim"), QStringLiteral("Son satış: toplam 194,50 / ödenen 200,00 / para üstü 5,50"));
        // A later miss replaces the last-sale note with the not-found text.
        scan(QStringLiteral("8690000000999"));
        QCOMPARE(text("bildirim"), QStringLiteral("8690000000999 bulunamadı"));
    }

    // Alt+M opens "Menu"; the settings show their key in it; Ctrl+Tab and
    // Ctrl+Shift+Tab turn to the next usable sale tab and back.
    void menuAndTabKeys()
    {
        QMenu* menu = m_window->findChild<QMenu*>(QStringLiteral("menu"));
        QVERIFY(menu);
        // The ampersand makes M the mnemonic, which is how Alt+M opens it.
        QCOMPARE(menu->title(), QStringLiteral("&Menu"));
        QAction* settings = m_window->findChild<QAction*>(QStringLiteral("ayarlar"));
        QCOMPARE(settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
        QCOMPARE(settings->text(), QStringLiteral("Ayarlar"));
        // The settings shortcut opens a visible top-level widget named login, found by searching
        // all top-level widgets.
        key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QWidget* login = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("login") && w->isVisible())
                login = w;
        }
        QVERIFY(login);
        login->close();
        // The shortcut must not leave a letter in the barcode box.
        QCOMPARE(box()->text(), QString());
        QTest::keyClick(box(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(box()->text(), QString());
        // Escape twice: once on the menu and once on the menu bar, before the menu counts as
        // hidden.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(m_window->menuBar(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        auto* tabs = field<QTabWidget>("tb1");
        key(Qt::Key_Tab, Qt::ControlModifier);
        // Only tab 0 is enabled here, so Ctrl+Tab stays on it.
        QCOMPARE(tabs->currentIndex(), 0); // the only usable sale
        // Tab 1 is enabled by hand to give the cycle a second stop; the last two lines put the
        // tabs back as they were.
        tabs->setTabEnabled(1, true);
        box()->setFocus();
        key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        // Turning to another tab hands focus back to the barcode box.
        QTRY_COMPARE(QApplication::focusWidget(), box());
        // The third tab stays disabled, so the cycle wraps from 1 to 0, and Ctrl+Shift+Tab goes
        // from 0 back to 1.
        key(Qt::Key_Tab, Qt::ControlModifier); // round past the unusable third
        QCOMPARE(tabs->currentIndex(), 0);
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(box()->text(), QString());
        tabs->setCurrentIndex(0);
        tabs->setTabEnabled(1, false);
    }

    void opening()
    {
        // Header labels read as the till's name, the first receipt number in four digits, and an
        // empty total.
        QCOMPARE(text("kasaisim"), QStringLiteral("KASA:001"));
        QCOMPARE(text("fisno"), QStringLiteral("0001"));
        QCOMPARE(text("baslik1"), QStringLiteral("KASAPRO MARKET"));
        QCOMPARE(text("gentop1"), QStringLiteral("0,00"));
        QCOMPARE(m_window->findChild<QTableView*>(QStringLiteral("l1"))->model()->columnCount(), 14);
        QAbstractItemModel* reduced = m_window->findChild<QTableView*>(QStringLiteral("l13"))->model();
        QCOMPARE(reduced->columnCount(), 11);
        QCOMPARE(reduced->headerData(10, Qt::Horizontal).toString(), QStringLiteral("TOPLAM TUTAR"));
        // The stored widths apply to all three lists.
        QCOMPARE(m_window->findChild<QTableView*>(QStringLiteral("l13"))->columnWidth(0), 60);
        // isOpen is static; closingAsksWhenLinesWouldBeLost checks that it turns false once the
        // window is gone.
        QVERIFY(SalesWindow::isOpen());
    }

    void scanAndMerge()
    {
        scan(QStringLiteral("8690000000277"));
        QCOMPARE(box()->text(), QString());
        scan(QStringLiteral("8690000000017"));
        scan(QStringLiteral("8690000000284")); // same stock code as the first
        Sale* sale = m_window->sale(0);
        QCOMPARE(sale->rowCount(), 2);
        QCOMPARE(cell(0, ColQuantity), QStringLiteral("2"));
        QCOMPARE(cell(0, ColBarcode), QStringLiteral("8690000000277"));
        QCOMPARE(cell(1, ColLineNo), QStringLiteral("2"));
        // After the merge the selection stays on row 1, the last row added, and does not move to
        // the merged row 0.
        QCOMPARE(sale->selected(), 1);
        QCOMPARE(text("gentop1"), QStringLiteral("34,00"));
        QCOMPARE(text("sttop1"), QStringLiteral("29,901"));
        QVERIFY(!m_window->isBlinking());

        // An unknown code empties the box and blinks, adding nothing.
        scan(QStringLiteral("0000000"));
        QCOMPARE(box()->text(), QString());
        QVERIFY(m_window->isBlinking());
        QCOMPARE(sale->rowCount(), 2);
        // Typing stops the blinking, and the key lands in the box.
        QTest::keyClick(box(), Qt::Key_8);
        QVERIFY(!m_window->isBlinking());
        QCOMPARE(box()->text(), QStringLiteral("8"));
        box()->clear();
        // Enter on an empty box changes nothing and does not blink.
        QTest::keyClick(box(), Qt::Key_Return);
        QVERIFY(!m_window->isBlinking());
        QCOMPARE(sale->rowCount(), 2);
    }

    // The barcodes of the movement file's product lines, in order.
    QStringList recordedBarcodes() const
    {
        // A missing file gives an empty list, which is what tests expect when nothing was saved.
        QFile f(folder().haraketDir() + QStringLiteral("/HR111226.001"));
        QStringList barcodes;
        if (!f.open(QIODevice::ReadOnly))
            return barcodes;
        for (const QByteArray& line : f.readAll().split('\n')) {
            // Product lines start with the seven-character prefix; the barcode is the 40-character
            // field after another 40-character field and one more character, so it starts at 7 +
            // 40 + 1 = 48 and is trimmed of padding.
            if (line.startsWith("02-SAT-"))
                barcodes.append(QString::fromLatin1(line.mid(7 + 40 + 1, 40)).trimmed());
        }
        return barcodes;
    }

    // A scan that arrives while a window sits over the sale never answers it:
    // it is held and rung up when the window closes without a save, or
    // refused in a message when the sale was saved meanwhile.
    void scanNeverAnswersAWindow_data()
    {
        QTest::addColumn<QString>("window");  // the window's objectName
        QTest::addColumn<QString>("typed");   // typed by the cashier before the scan
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QStringList>("onSale"); // barcodes on the sale afterwards
        QTest::addColumn<QStringList>("recorded");
        QTest::addColumn<QString>("quantity"); // of the first line afterwards
        QTest::addColumn<QString>("kind");     // daily total that grew: "nkt", "kart" or ""
        // The first barcode is rung up before the window opens; the second is scanned while the
        // window is open.
        const QString first = QStringLiteral("8690000000017"), second = QStringLiteral("8690000000031");
        // Leaving with Esc, or setting a quantity, keeps the held scan and rings it up as a second
        // line; saving as cash or card records only the first barcode and refuses the held one.
        // With 3 typed in miktr the first line becomes quantity 3.
        QTest::newRow("record-type dialog, then Esc")
            << "fiskaydettipiform" << "" << int(Qt::Key_Escape) << QStringList{first, second} << QStringList() << "1" << "";
        QTest::newRow("record-type dialog, then cash")
            << "fiskaydettipiform" << "" << int(Qt::Key_F2) << QStringList() << QStringList{first} << "" << "nkt";
        QTest::newRow("record-type dialog, then card")
            << "fiskaydettipiform" << "" << int(Qt::Key_F3) << QStringList() << QStringList{first} << "" << "kart";
        QTest::newRow("quantity window, then Esc")
            << "miktr" << "" << int(Qt::Key_Escape) << QStringList{first, second} << QStringList() << "1" << "";
        QTest::newRow("quantity window, then Enter")
            << "miktr" << "3" << int(Qt::Key_Return) << QStringList{first, second} << QStringList() << "3" << "";
    }
    void scanNeverAnswersAWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(int, closeKey);
        QFETCH(QStringList, onSale);
        QFETCH(QStringList, recorded);
        QFETCH(QString, quantity);
        QFETCH(QString, kind);
        scan(QStringLiteral("8690000000017"));
        QString noteShown;
        QString quantityShown;
        bool stayedOpen = false;
        // Registered before the key that opens the window; the callback types, scans into whatever
        // has focus, notes what the window shows, then closes it with the row's key.
        whenModal(window, [&](QWidget* modal) {
            if (!typed.isEmpty())
                QTest::keyClicks(focusIn(modal), typed);
            scanInto(focusIn(modal), QStringLiteral("8690000000031"));
            // Checked right after the scan: the scan must neither close nor answer the window.
            stayedOpen = modal->isVisible();
            if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Text1")))
                quantityShown = edit->text();
            // bekleyenokutma must name the held barcode while the window is still open.
            noteShown = modal->findChild<QLabel*>(QStringLiteral("bekleyenokutma"))->text();
            QTest::keyClick(focusIn(modal), static_cast<Qt::Key>(closeKey));
        });
        // F3 opens the quantity window and F2 the record-type dialog.
        key(window == QLatin1String("miktr") ? Qt::Key_F3 : Qt::Key_F2);
        // Waits until no modal widget remains before reading the results.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(stayedOpen);
        QVERIFY2(noteShown.contains(QStringLiteral("8690000000031")), qPrintable(noteShown));
        // The scan must not reach the quantity box, which still holds 1 or the typed value.
        if (window == QLatin1String("miktr"))
            QCOMPARE(quantityShown, typed.isEmpty() ? QStringLiteral("1") : typed); // the scan is no quantity
        QStringList lines;
        for (int row = 0; row < m_window->sale(0)->rowCount(); ++row)
            lines.append(cell(row, ColBarcode));
        QCOMPARE(lines, onSale);
        if (!quantity.isEmpty())
            QCOMPARE(cell(0, ColQuantity), quantity);
        QCOMPARE(recordedBarcodes(), recorded);
        const QString totals = DailyTotals::path(folder().haraketDir(), QDate(2026, 12, 11));
        // The first product costs 10,00 (see closingAsksWhenLinesWouldBeLost), so only the chosen
        // kind's daily total reads 10.0 and the other stays 0.0.
        QCOMPARE(DailyTotals::read(totals, DailyTotals::Kind::Cash), kind == QLatin1String("nkt") ? 10.0 : 0.0);
        QCOMPARE(DailyTotals::read(totals, DailyTotals::Kind::Card), kind == QLatin1String("kart") ? 10.0 : 0.0);
        // Refusal happens only when the sale was saved, and the refusal message must name the held
        // barcode.
        const bool refused = !recorded.isEmpty();
        QCOMPARE(m_asked.filter(QStringLiteral("Önce kaydı tamamlayın")).size(), refused ? 1 : 0);
        if (refused)
            QVERIFY(m_asked.filter(QStringLiteral("Önce kaydı tamamlayın")).first().contains(QStringLiteral("8690000000031")));
    }

    // Enter alone never chooses in the record-type dialog: only F2, F3 and a click do.
    void enterChoosesNothingInTheRecordTypeDialog()
    {
        scan(QStringLiteral("8690000000017"));
        bool stayedOpen = false;
        whenModal(QStringLiteral("fiskaydettipiform"), [&](QWidget* modal) {
            // Return, Enter and Space are all ignored; Esc then cancels, so nothing is recorded
            // and the line stays.
            for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
                QTest::keyClick(focusIn(modal), k);
            stayedOpen = modal->isVisible();
            QTest::keyClick(focusIn(modal), Qt::Key_Escape);
        });
        key(Qt::Key_F2);
        QVERIFY(stayedOpen);
        QCOMPARE(recordedBarcodes(), QStringList());
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
    }

    // The change is what was handed over less what is paid in cash: the
    // total less the card share when no cash share was set.
    void changeOfTheHandedOverCash_data()
    {
        QTest::addColumn<QString>("card"); // typed after F9, empty: none
        QTest::addColumn<bool>("cashShare"); // F8 pressed
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("balance");
        // Worked with a 374,00 sale and 500 handed over: with no shares, or with a cash share
        // covering the total, the change is 126,00. A 74 card share leaves 300,00 in cash, so the
        // change is 500 − 300 = 200,00. bky1 shows 374,00, 0,00 and 300,00 respectively.
        QTest::newRow("no shares") << "" << false << "126,00" << "374,00";
        QTest::newRow("cash share") << "" << true << "126,00" << "0,00";
        QTest::newRow("card share") << "74" << false << "200,00" << "300,00";
    }
    void changeOfTheHandedOverCash()
    {
        QFETCH(QString, card);
        QFETCH(bool, cashShare);
        QFETCH(QString, change);
        QFETCH(QString, balance);
        scan(QStringLiteral("8690000000178")); // 389,00 less 15,00
        QCOMPARE(text("gentop1"), QStringLiteral("374,00"));
        if (!card.isEmpty()) {
            // Focus and select-all make the typed amount replace the box's current text instead of
            // adding to it.
            field<QLineEdit>("krd1")->setFocus();
            field<QLineEdit>("krd1")->selectAll();
            QTest::keyClicks(field<QLineEdit>("krd1"), card);
        }
        if (cashShare)
            key(Qt::Key_F8);
        key(Qt::Key_F10);
        QTest::keyClicks(field<QLineEdit>("para1"), QStringLiteral("500"));
        key(Qt::Key_Return);
        QCOMPARE(text("prust1"), change);
        QCOMPARE(text("bky1"), balance);
    }

    // The quantity window names the line it changes; on a price label's line
    // an unchanged quantity keeps the label's amount, a changed one says the
    // label price is gone.
    void quantityOfAPriceLabel()
    {
        scan(QStringLiteral("8690000000031"));
        Sale* sale = m_window->sale(0);
        // A label price of 123,45 for quantity 3,769 replaces the line's amount, and the total
        // follows it.
        sale->setLabelPrice(0, QStringLiteral("3,769"), Money::fromKurus(12345));
        QCOMPARE(text("gentop1"), QStringLiteral("123,45"));
        QString named;
        // Enter on the unchanged quantity keeps the label amount and asks nothing.
        whenModal(QStringLiteral("miktr"), [&named](QWidget* modal) {
            named = modal->findChild<QLabel*>(QStringLiteral("miktarurun"))->text();
            QTest::keyClick(focusIn(modal), Qt::Key_Return);
        });
        key(Qt::Key_F3);
        QCOMPARE(named, QStringLiteral("Günlük Süt 1 L"));
        QCOMPARE(text("gentop1"), QStringLiteral("123,45"));
        QVERIFY(m_asked.isEmpty());
        // A quantity of 2 drops the label price: 65,50 is 2 × 32,75, and one message says the
        // label price no longer holds.
        typeIntoModal(QStringLiteral("miktr"), QStringLiteral("2"), Qt::Key_Return);
        key(Qt::Key_F3);
        QCOMPARE(text("gentop1"), QStringLiteral("65,50"));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().contains(QStringLiteral("etiket fiyatı artık geçerli değil")));
    }

    // Tab walks from the barcode box through the customer fields, the new
    // e-document box and "Cari İptal" back to the box; the keys in their
    // captions reach them from the box.
    void customerFieldsByKeyboard()
    {
        QStringList walked;
        // Ten Tab presses cover the nine fields and come back to the box, whose objectName is
        // srvadi.
        for (int i = 0; i < 10; ++i) {
            key(Qt::Key_Tab);
            walked.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(walked, (QStringList{"unvn", "yet", "tel", "vno", "vd", "shr", "adr", "Check1", "cariiptal", "srvadi"}));
        // Shift+Tab from the box goes back to cariiptal, the last stop in the chain.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cariiptal"));
        box()->setFocus();

        QVERIFY(field<QCheckBox>("Check1")->text().contains(QStringLiteral("[Ctrl+E]")));
        QVERIFY(field<QPushButton>("cariiptal")->text().contains(QStringLiteral("[Ctrl+I]")));
        // Ctrl+E from the box ticks Check1 and shows efatpic.
        key(Qt::Key_E, Qt::ControlModifier); // a walk-in customer's invoice
        QVERIFY(field<QCheckBox>("Check1")->isChecked());
        QVERIFY(field<QLabel>("efatpic")->isVisible());
        // Ctrl+U jumps to unvn, and typing there goes straight into the sale's customer.
        key(Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("unvn"));
        QTest::keyClicks(field<QLineEdit>("unvn"), QStringLiteral("Ali Veli"));
        QCOMPARE(m_window->sale(0)->customer().unvn, QStringLiteral("Ali Veli"));
        key(Qt::Key_I, Qt::ControlModifier); // the wrong customer goes
        QCOMPARE(m_window->sale(0)->customer().unvn, QString());
        QCOMPARE(m_window->sale(0)->customer().ckod, QString());
        QVERIFY(!field<QLabel>("efatpic")->isVisible());
        // Enter and Space on the focused box and button work them too.
        field<QCheckBox>("Check1")->setFocus();
        // Enter on the focused Check1 toggles it back off.
        key(Qt::Key_Return);
        QVERIFY(!field<QCheckBox>("Check1")->isChecked());
    }

    // While the register connection greys the window out, the header says why and for how long at most.
    void waitingForTheRegisterIsSaid()
    {
        m_window->setEnabled(false);
        // Disabling the window alone sets the waiting note, and enabling it clears the note.
        QVERIFY(text("bildirim").startsWith(QStringLiteral("Yazarkasaya bağlanılıyor... (en çok 20 sn)")));
        m_window->setEnabled(true);
        QCOMPARE(text("bildirim"), QString());
    }

    // Screen readers find the total by its caption, the list by its name,
    // and the buttons without their padding.
    void namesForScreenReaders()
    {
        QCOMPARE(field<QLabel>("gentop1")->accessibleName(), QStringLiteral("GENEL TOPLAM"));
        bool linked = false;
        // Some label must both read GENEL TOPLAM and have gentop1 as its buddy.
        for (QLabel* l : m_window->findChildren<QLabel*>())
            linked = linked || (l->buddy() == field<QLabel>("gentop1") && l->text() == QLatin1String("GENEL TOPLAM"));
        QVERIFY(linked);
        QCOMPARE(field<QTableView>("l1")->accessibleName(), QStringLiteral("Satış kalemleri"));
        QCOMPARE(field<QPushButton>("yonetici1")->accessibleName(), QStringLiteral("Yönetici [Ctrl+Y]"));
        // Each non-empty button name must already be simplified, with no leading, trailing or
        // doubled whitespace.
        for (QPushButton* b : m_window->findChildren<QPushButton*>()) {
            if (!b->accessibleName().isEmpty())
                QCOMPARE(b->accessibleName(), b->accessibleName().simplified());
        }
    }

    void quantityDialog()
    {
        scan(QStringLiteral("8690000000116")); // 64,90
        // The second comma is refused as it is typed, leaving 2,5, and 64,90 × 2,5 = 162,25.
        typeIntoModal(QStringLiteral("miktr"), QStringLiteral("2,,5"), Qt::Key_Return); // the second comma is refused
        key(Qt::Key_F3);
        QCOMPARE(cell(0, ColQuantity), QStringLiteral("2,5"));
        QCOMPARE(text("gentop1"), QStringLiteral("162,25"));
        // QTRY because focus comes back to the box after the dialog closes, not within the key
        // press.
        QTRY_COMPARE(QApplication::focusWidget(), box());
        // Esc throws away the typed 9.
        typeIntoModal(QStringLiteral("miktr"), QStringLiteral("9"), Qt::Key_Escape);
        key(Qt::Key_F3);
        QCOMPARE(cell(0, ColQuantity), QStringLiteral("2,5"));

        // Enter on a quantity that is not a number above 0 keeps the dialog
        // open; Esc then leaves the old quantity.
        QStringList refused;
        whenModal(QStringLiteral("miktr"), [&refused](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Text1"));
            // An entry counts as refused when the dialog stays open with its whole text selected
            // for retyping: empty, a lone comma, and zero in three spellings.
            for (const char* typed : {"", ",", "0", "0,00", ",0"}) {
                edit->clear();
                QTest::keyClicks(edit, QString::fromLatin1(typed));
                QTest::keyClick(edit, Qt::Key_Return);
                if (modal->isVisible() && edit->selectedText() == edit->text())
                    refused.append(QString::fromLatin1(typed));
            }
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        key(Qt::Key_F3);
        QCOMPARE(refused, (QStringList{"", ",", "0", "0,00", ",0"}));
        QCOMPARE(cell(0, ColQuantity), QStringLiteral("2,5"));
        QCOMPARE(text("gentop1"), QStringLiteral("162,25"));
        // A refused entry can be corrected in the same dialog.
        whenModal(QStringLiteral("miktr"), [](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Text1"));
            QTest::keyClicks(edit, QStringLiteral(","));
            QTest::keyClick(edit, Qt::Key_Return);
            // The refused comma is left selected, so typing 0,5 replaces it; Enter then accepts,
            // and 64,90 × 0,5 = 32,45.
            QTest::keyClicks(edit, QStringLiteral("0,5"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        key(Qt::Key_F3);
        QCOMPARE(cell(0, ColQuantity), QStringLiteral("0,5"));
        QCOMPARE(text("gentop1"), QStringLiteral("32,45"));
    }

    void keypadOneTypesInEveryField()
    {
        // The keypad 1 must type a 1 in the box, the quantity field and the handed-over box alike.
        QTest::keyClick(box(), Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(box()->text(), QStringLiteral("1"));
        box()->clear();
        scan(QStringLiteral("8690000000116"));
        whenModal(QStringLiteral("miktr"), [](QWidget* modal) {
            QTest::keyClick(focusIn(modal), Qt::Key_1, Qt::KeypadModifier);
            QTest::keyClick(focusIn(modal), Qt::Key_1, Qt::KeypadModifier);
            QTest::keyClick(focusIn(modal), Qt::Key_Return);
        });
        key(Qt::Key_F3);
        // Two keypad presses give 11, so neither press is swallowed.
        QCOMPARE(cell(0, ColQuantity), QStringLiteral("11"));
        QTRY_COMPARE(QApplication::focusWidget(), box());
        key(Qt::Key_F10);
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("para1"));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_1, Qt::KeypadModifier);
        key(Qt::Key_Return);
        // 111 typed on the keypad becomes 111,00 once Enter formats it.
        QCOMPARE(text("para1"), QStringLiteral("111,00"));
    }

    void productWithoutAPriceIsNotSold()
    {
        LocalDb(ProgramFolder(m_dir->path()).urunDbs())
            .run(QStringLiteral("INSERT INTO kasa VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {QStringLiteral("8699999999990"), QStringLiteral("BOZ001"), QStringLiteral("Fiyatsız Ürün"),
                  QStringLiteral("ADET"), 20, QVariant(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, QStringLiteral("9"),
                  QStringLiteral("2")});
        scan(QStringLiteral("8699999999990"));
        QCOMPARE(m_window->sale(0)->rowCount(), 0);
        QVERIFY(m_window->isBlinking());
        QCOMPARE(text("gentop1"), QStringLiteral("0,00"));
        scan(QStringLiteral("8690000000017"));
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(cell(0, ColLineNo), QStringLiteral("1"));
    }

    void payment()
    {
        scan(QStringLiteral("8690000000345")); // 64,90
        key(Qt::Key_F9);
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("krd1"));
        QCOMPARE(text("krd1"), QStringLiteral("64,90"));
        QTest::keyClicks(field<QLineEdit>("krd1"), QStringLiteral("20"));
        // 20 replaces the 64,90 that F9 put in the box, which therefore arrives selected; the cash
        // share becomes 64,90 − 20 = 44,90 and the balance 0,00.
        key(Qt::Key_Return); // Enter in the card box fills the cash share
        QCOMPARE(text("nkit1"), QStringLiteral("44,90"));
        QCOMPARE(text("bky1"), QStringLiteral("0,00"));
        QCOMPARE(QApplication::focusWidget(), box());
        // F8 keeps the existing 44,90 cash share and selects it for overwriting.
        key(Qt::Key_F8);
        QCOMPARE(text("nkit1"), QStringLiteral("44,90"));
        QCOMPARE(field<QLineEdit>("nkit1")->selectedText(), QStringLiteral("44,90"));
        key(Qt::Key_F10);
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("para1"));
        // The x is dropped, so 1x00 reads as 100,00, and the change is 100,00 − 44,90 = 55,10.
        QTest::keyClicks(field<QLineEdit>("para1"), QStringLiteral("1x00"));
        key(Qt::Key_Return);
        QCOMPARE(text("para1"), QStringLiteral("100,00"));
        QCOMPARE(text("prust1"), QStringLiteral("55,10"));
        // A new scan resets the cash share.
        scan(QStringLiteral("8690000000017"));
        // A new scan resets the cash share to 0,00 but keeps the card's 20,00.
        QCOMPARE(text("nkit1"), QStringLiteral("0,00"));
        QCOMPARE(text("krd1"), QStringLiteral("20,00"));
    }

    void twoStepDelete()
    {
        for (const char* b : {"8690000000017", "8690000000024", "8690000000031"})
            scan(QString::fromLatin1(b));
        // Selects the middle one of the three lines.
        m_window->sale(0)->setSelected(1);

        // The first Delete only arms deletion; Esc disarms it with nothing removed.
        key(Qt::Key_Delete);
        QVERIFY(m_window->deleteMode());
        key(Qt::Key_Escape);
        QVERIFY(!m_window->deleteMode());
        QCOMPARE(m_window->sale(0)->rowCount(), 3);

        key(Qt::Key_Delete);
        // The answer is queued before the second Delete, which asks the question; a no disarms and
        // keeps all three lines.
        m_answers = {false};
        key(Qt::Key_Delete);
        QCOMPARE(m_asked.last(), QStringLiteral("Kaydi Silmek Istediginize Eminmisiniz...?"));
        QVERIFY(!m_window->deleteMode());
        QCOMPARE(m_window->sale(0)->rowCount(), 3);

        key(Qt::Key_Delete);
        m_answers = {true};
        // A yes removes the middle line: the third line, SUT001, moves up to row 1, is renumbered
        // 2 and stays selected, and the total drops to 42,75.
        key(Qt::Key_Delete);
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        QCOMPARE(cell(1, ColStockCode), QStringLiteral("SUT001"));
        QCOMPARE(cell(1, ColLineNo), QStringLiteral("2"));
        QCOMPARE(m_window->sale(0)->selected(), 1);
        QCOMPARE(text("gentop1"), QStringLiteral("42,75"));
        QVERIFY(!m_window->deleteMode());
    }

    void deleteOnEmptySaleDoesNotArm()
    {
        // With no lines, Delete does not arm.
        key(Qt::Key_Delete);
        QVERIFY(!m_window->deleteMode());
    }

    void arrowsAndTyping()
    {
        for (const char* b : {"8690000000017", "8690000000024", "8690000000031"})
            scan(QString::fromLatin1(b));
        // Down on the last line stays there; three Ups from row 2 stop at row 0.
        key(Qt::Key_Down);
        QCOMPARE(m_window->sale(0)->selected(), 2); // stays on the last row
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(m_window->sale(0)->selected(), 0);

        QLineEdit* title = field<QLineEdit>("unvn");
        title->setFocus();
        QTest::keyClick(title, 'Y', Qt::ShiftModifier);
        QTest::keyClicks(title, QStringLiteral("ildiz"));
        QCOMPARE(title->text(), QStringLiteral("Yildiz"));
        QCOMPARE(m_window->sale(0)->customer().unvn, QStringLiteral("Yildiz"));
        // Registered for the login that Ctrl+Y opens below; Esc closes it.
        typeIntoModal(QStringLiteral("yoneticigirissifre"), QString(), Qt::Key_Escape); // Esc leaves the login
        // Ctrl+Y is taken as a command, so the title keeps Yildiz.
        QTest::keyClick(title, Qt::Key_Y, Qt::ControlModifier); // a command, not a letter
        QCOMPARE(title->text(), QStringLiteral("Yildiz"));
        // Waits for the window to be active again after the login closes, so that setFocus below
        // takes effect.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        title->setFocus();
        // Enter in unvn moves on to yet, and Tab from yet goes to tel.
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("yet"));
        key(Qt::Key_Tab); // on through the customer fields, which end at the box
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("tel"));
        box()->setFocus();

        // F4 needs title, tax number, tax office and city.
        key(Qt::Key_F4);
        // F4 with only a title set is refused with a message starting with this text.
        QVERIFY(m_asked.last().startsWith(QStringLiteral("Faturası Çıkıtıs İçin")));
    }

    void newEdocCustomerAndCancel()
    {
        auto* check = m_window->findChild<QCheckBox*>(QStringLiteral("Check1"));
        field<QLineEdit>("unvn")->setText(QStringLiteral("Eski Ünvan"));
        // Ticking Check1 fills ckod and tag 3, empties unvn, shows efatpic rather than earpic, and
        // sets the plain invoice series.
        check->click();
        QCOMPARE(text("ckod"), QStringLiteral("120.99.001"));
        QCOMPARE(m_window->sale(0)->customer().tag, QStringLiteral("3"));
        QCOMPARE(text("unvn"), QString());
        QVERIFY(field<QLabel>("efatpic")->isVisibleTo(m_window));
        QVERIFY(!field<QLabel>("earpic")->isVisibleTo(m_window));
        QCOMPARE(text("ftno"), QStringLiteral("A000000001")); // kind 3 takes the plain series

        field<QLineEdit>("vno")->setText(QStringLiteral("1234567890"));
        // cariiptal clears the customer fields and tag and hides efatpic, but leaves Check1
        // ticked.
        field<QPushButton>("cariiptal")->click();
        QCOMPARE(text("ckod"), QString());
        QCOMPARE(text("vno"), QString());
        QCOMPARE(m_window->sale(0)->customer().tag, QString());
        QVERIFY(!field<QLabel>("efatpic")->isVisibleTo(m_window));
        QVERIFY(check->isChecked()); // the box keeps its state

        // Unticking afterwards leaves ckod empty.
        check->click();
        QCOMPARE(text("ckod"), QString());
        QVERIFY(!check->isChecked());
    }

    void closingAsksWhenLinesWouldBeLost()
    {
        scan(QStringLiteral("8690000000017"));
        // Answering no keeps the window open with its one line.
        m_answers = {false};
        QVERIFY(!m_window->close());
        QCOMPARE(m_asked.last(), QStringLiteral(" (SATIS1)  LİSTESİNDE ÜRÜN BULUNUYOR KAPATIRSANIZ TÜM ÜRÜNLER SİLİNECEKTİR. "
                                                "YİNEDE KAPATMAK İSTİYORMUSUNUZ...?"));
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(text("gentop1"), QStringLiteral("10,00"));

        // 400 pixels is stored as 400 × 15 = 6000 twips; the stored string begins with a dash, so
        // section 0 is empty and column 3 is section 4.
        m_window->findChild<QTableView*>(QStringLiteral("l1"))->setColumnWidth(3, 400);
        m_answers = {true};
        QVERIFY(m_window->close());
        // QTRY waits for m_window to read as null once the closed window is gone.
        QTRY_VERIFY(!m_window);
        QVERIFY(!SalesWindow::isOpen());
        WorkstationSettings s;
        SettingsStore(ProgramFolder(m_dir->path())).read(s, {QStringLiteral("olcu")});
        QCOMPARE(s.olcu.section(u'-', 4, 4), QStringLiteral("6000"));
    }

    // Closing stores the widths: one the cashier did not change comes back
    // exactly as it was read, whatever pixels it stood for.
    void columnWidthsKeptAsRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("widened"); // column set to 400 pixels, or -1
        QTest::addColumn<QString>("saved");
        const QString designed = QStringLiteral("-1411-2540-3528-8819-2540-2540-2540-2540-2540-2540-2540-3175-2540-2540");
        QTest::newRow("designed") << designed << -1 << designed;
        // With nothing stored, the designed widths are written on close.
        QTest::newRow("none stored") << QString() << -1 << designed;
        // Only column 3 changes, to 6000; the rest keep their stored values.
        QTest::newRow("one widened")
            << designed << 3 << QStringLiteral("-1411-2540-3528-6000-2540-2540-2540-2540-2540-2540-2540-3175-2540-2540");
        // A short stored list keeps its three values and takes the designed ones from column 3 on.
        QTest::newRow("short list takes the designed rest")
            << QStringLiteral("-1500-3001-1507") << -1
            << QStringLiteral("-1500-3001-1507-8819-2540-2540-2540-2540-2540-2540-2540-3175-2540-2540");
        // Widths that are not multiples of 15 come back unchanged unless widened; widening column
        // 0 to 400 pixels saves 6000.
        QTest::newRow("odd twips") << QStringLiteral("-1001-1002-1003-1004-1005-1006-1007-1008-1009-1010-1011-1012-1013-1014") << 0
                                   << QStringLiteral("-6000-1002-1003-1004-1005-1006-1007-1008-1009-1010-1011-1012-1013-1014");
    }
    void columnWidthsKeptAsRead()
    {
        QFETCH(QString, stored);
        QFETCH(int, widened);
        QFETCH(QString, saved);
        // Closes the till opened by init so it can reopen with this row's stored widths.
        cleanup();
        openWindow([stored](const ProgramFolder& folder) {
            // Writes the widths into olcu before the window reads them.
            LocalDb(folder.dataDbs()).run(QStringLiteral("Update olcu set olcu = ? Where id ='1'"), {stored});
        });
        if (widened >= 0)
            m_window->findChild<QTableView*>(QStringLiteral("l1"))->setColumnWidth(widened, 400);
        // The sale is empty, so close asks nothing and stores the widths.
        QVERIFY(m_window->close());
        WorkstationSettings s;
        SettingsStore(ProgramFolder(m_dir->path())).read(s, {QStringLiteral("olcu")});
        QCOMPARE(s.olcu, saved);
    }

    // A new program folder's list shows every column, header and lines
    // readable, in a window 1280 pixels wide, even with a vertical scroll bar.
    void demoListFitsTheScreen()
    {
        LocalDb urun(ProgramFolder(m_dir->path()).urunDbs());
        // Scans every product in the store, so the list has more than 20 lines and a vertical
        // scroll bar.
        for (DbRows r = urun.run(QStringLiteral("select barkod from kasa")); !r.eof(); r.next())
            scan(r.text(QStringLiteral("barkod")));
        QVERIFY(m_window->sale(0)->rowCount() > 20);
        auto* tabs = m_window->findChild<QTabWidget*>();
        for (const char* name : {"l1", "l13"}) {
            auto* list = m_window->findChild<QTableView*>(QString::fromLatin1(name));
            // Switches to the tab holding the list so it is laid out and visible before measuring.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(list))
                    tabs->setCurrentIndex(i);
            QTRY_VERIFY(list->isVisible());
            QHeaderView* header = list->horizontalHeader();
            const int margin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            int sum = 0;
            for (int c = 0; c < header->count(); ++c) {
                QStringList texts{list->model()->headerData(c, Qt::Horizontal).toString()};
                int widest = header->fontMetrics().horizontalAdvance(texts.first());
                for (int row = 0; row < list->model()->rowCount(); ++row) {
                    texts.append(list->model()->index(row, c).data().toString());
                    widest = std::max(widest, list->fontMetrics().horizontalAdvance(texts.last()));
                }
                // Each column must be at least as wide as its widest header or cell text plus two
                // header margins.
                QVERIFY2(list->columnWidth(c) >= widest + 2 * margin, qPrintable(texts.first()));
                sum += list->columnWidth(c);
            }
            const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
            // All columns together must fit the viewport minus a scroll bar's width.
            QVERIFY2(sum <= list->viewport()->width() - scrollBar,
                     qPrintable(QStringLiteral("%1 > %2").arg(sum).arg(list->viewport()->width() - scrollBar)));
        }
    }

    void shortWidthsAndYesterdaysNumber()
    {
        cleanup();
        openWindow([](const ProgramFolder& folder) {
            // Stores four widths only, plus a receipt number of 41 dated the clock's day.
            LocalDb(folder.dataDbs()).run(QStringLiteral("Update olcu set olcu = ? Where id ='1'"),
                                          {QStringLiteral("-1500-3000-1500-9000")});
            SettingsStore store(folder);
            store.setParam(QStringLiteral("fisnolari"), QStringLiteral("41"));
            store.setParam(QStringLiteral("fisnolaritarih"), QStringLiteral("11.12.2026"));
        });
        // Given as stored; columns the list's width has no room for are hidden, not narrowed.
        auto* list = m_window->findChild<SaleListView*>(QStringLiteral("l1"));
        // The four stored widths come back as stored, and column 4 takes the designed 2540.
        QCOMPARE(list->columnWidthsTwips().mid(0, 5), (QList<int>{1500, 3000, 1500, 9000, 2540}));
        // 3000 / 15 = 200 pixels; if the list has no room for the column it is hidden instead.
        QVERIFY(list->isColumnHidden(1) || list->columnWidth(1) == 200);
        // 9000 / 15 = 600 pixels.
        QCOMPARE(list->columnWidth(3), 600);
        auto* reduced = m_window->findChild<QTableView*>(QStringLiteral("l13"));
        // l13 uses the same widths: 1500 / 15 = 100, 9000 / 15 = 600, and the designed 2540 / 15 =
        // 169 by integer division.
        QCOMPARE(reduced->columnWidth(0), 100);
        QCOMPARE(reduced->columnWidth(3), 600);
        QCOMPARE(reduced->columnWidth(4), 2540 / 15);
        // The stored 41 is shown padded to four digits.
        QCOMPARE(text("fisno"), QStringLiteral("0041"));
        // Closing an empty sale asks nothing.
        const qsizetype asked = m_asked.size();
        // An empty sale closes without any message.
        QVERIFY(m_window->close());
        QCOMPARE(m_asked.size(), asked);
    }
};

// Provides main with a QApplication, which the widgets under test need.
QTEST_MAIN(TestSalesWindow)
#include "test_sales_window.moc"
