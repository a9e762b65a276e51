// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/settings_store.h"
#include "customers/customer_list_window.h"
#include "customers/stock_list_model.h"
#include "customers/stock_search_index.h"
#include "customers/stock_search_window.h"
#include "folder_setup.h"
#include "records/movement_file.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "shell/message_window.h"
#include "support/modal.h"
#include "support/recorded_messages.h"
#include "support/till_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Looks a widget up by objectName and stops the whole run with qFatal when it is missing, so a
// renamed widget is reported by name instead of being used as a null pointer.
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no field %s", name);
    return w;
}

// Types any text, Turkish letters too (QTest's key clicks know only ASCII).
void typeText(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and only the text is set, so the line edit inserts the character from
        // the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

void typeAndPress(QWidget* box, const QString& text, Qt::Key key)
{
    // Focus is set first, so the window's own key handling, moving focus on Tab or Enter, starts
    // from this box.
    box->setFocus();
    typeText(box, text);
    QTest::keyClick(box, key);
}

QAbstractItemModel* listOf(QWidget* window)
{
    // Every list window in these tests names its table "l1".
    return child<QTableView>(window, "l1")->model();
}

QString cellOf(QWidget* window, int row, int col)
{
    return listOf(window)->index(row, col).data().toString();
}

} // namespace

// Drives the open till from TillFixture: the sales window, its folder, key presses and callbacks
// for modal windows by objectName. Message boxes go through recordMessages, so the cases read the
// questions asked and give the answers.
class TestCustomerWindows : public QObject, private TillFixture {
    Q_OBJECT
private:
    // A new shared folder is made for each case and written into the till's settings in init;
    // unique_ptr lets init drop the previous one with its files.
    std::unique_ptr<QTemporaryDir> m_shared;
    // The messages shown are appended to m_asked; m_answers holds the answers the cases set for
    // the questions that ask.
    QStringList m_asked;
    QList<bool> m_answers;

    // Reads titles straight from the store with a LIKE pattern, in id order, so duplicates come
    // back in the order they were inserted.
    QStringList titlesInStore(const QString& like)
    {
        LocalDb db(folder().cariDbs());
        QStringList titles;
        for (DbRows r = db.run(QStringLiteral("select unvan from cari where unvan like ? order by id"), {like});
             !r.eof(); r.next())
            titles << r.text(QStringLiteral("unvan"));
        return titles;
    }
    int customerCount()
    {
        LocalDb db(folder().cariDbs());
        int n = 0;
        for (DbRows r = db.run(QStringLiteral("select id from cari")); !r.eof(); r.next())
            ++n;
        return n;
    }
    // Opens the customer window with F5, searches `text` and picks the first row with Enter.
    void pickCustomer(const QString& text)
    {
        // picked proves the callback ran: whenModal only registers it, and the window it waits for
        // is opened by the F5 key below.
        bool picked = false;
        whenModal(QStringLiteral("carikart"), [&](QWidget* w) {
            typeAndPress(child<QLineEdit>(w, "Text1"), text, Qt::Key_Return);
            QCOMPARE(child<QLineEdit>(w, "Text1")->text(), QString()); // emptied for the next search
            QVERIFY(listOf(w)->rowCount() > 0);
            // Down in the search box moves to the list's first row, where Enter picks that
            // customer.
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Down);
            QTest::keyClick(child<QTableView>(w, "l1"), Qt::Key_Return);
            picked = true;
        });
        key(Qt::Key_F5);
        QVERIFY(picked);
        // Picking a customer must close the customer window, so no modal window is left.
        QVERIFY(!QApplication::activeModalWidget());
    }

private slots:
    void initTestCase()
    {
        // The clock is fixed, so the day's movement file name and the document numbers are the
        // same on every run.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30)); });
        // The message hook is set once for the whole run; deleteQuestionDefaultsToNo swaps in a
        // real window and sets this hook again at its end.
        recordMessages(&m_asked, &m_answers);
    }

    void init()
    {
        m_asked.clear();
        m_answers.clear();
        // Replacing the pointer deletes the previous case's shared folder.
        m_shared = std::make_unique<QTemporaryDir>();
        SetupOptions options = defaultOptions();
        options.today = QDate(2026, 12, 11);
        // The callback prepares the folder before the till opens: it points the tkmgen setting at
        // the shared folder and adds four till customers with empty code.
        QVERIFY(openTill(options, [this](const ProgramFolder& f) {
            SettingsStore(f).setParam(QStringLiteral("tkmgen"), m_shared->path());
            LocalDb db(f.cariDbs());
            for (const char* title : {"ÇİÇEK Pazarı", "Çiçekçi Ayşe", "IĞDIR Nakliyat", "İĞNE Tuhafiye"})
                db.run(QStringLiteral("insert into cari (kod, unvan, efat) values ('', ?, '')"),
                       {QString::fromUtf8(title)});
        }));
    }

    void cleanup()
    {
        closeTill();
    }

    void searchFoldsTurkishLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("çiç") << QStringLiteral("çiç")
                             << QStringList{QStringLiteral("ÇİÇEK Pazarı"), QStringLiteral("Çiçekçi Ayşe")};
        QTest::newRow("ığ finds IĞ, not İĞ") << QStringLiteral("ığ") << QStringList{QStringLiteral("IĞDIR Nakliyat")};
        QTest::newRow("iğ finds İĞ, not IĞ") << QStringLiteral("iğ") << QStringList{QStringLiteral("İĞNE Tuhafiye")};
        // The code search matches customers of the default setup data, not the four added in init.
        QTest::newRow("code") << QStringLiteral("120.01.00") << QStringList{QStringLiteral("Yıldız Gıda Ticaret Ltd. Şti."),
            QStringLiteral("Öztürk İnşaat A.Ş."), QStringLiteral("Şahin Kırtasiye"), QStringLiteral("Çelik Lokantası")};
        // Here no title holds a percent sign, so "%" taken as a literal finds nothing.
        QTest::newRow("%") << QStringLiteral("%") << QStringList{};
    }
    void searchFoldsTurkishLetters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        QStringList shown;
        whenModal(QStringLiteral("carikart"), [&](QWidget* w) {
            typeAndPress(child<QLineEdit>(w, "Text1"), text, Qt::Key_Return);
            for (int r = 0; r < listOf(w)->rowCount(); ++r)
                shown << cellOf(w, r, 1);
            // Escape closes the customer window, so the modal call started by key() returns.
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Escape);
        });
        key(Qt::Key_F5);
        QCOMPARE(shown, titles);
        // A search that works shows no message.
        QVERIFY(m_asked.isEmpty());
    }

    void chosenCustomerFillsTheSaleTagAndMarker()
    {
        pickCustomer(QStringLiteral("şahin"));
        const SaleCustomer& c = m_window->sale(0)->customer();
        QCOMPARE(c.ckod, QStringLiteral("120.01.003"));
        QCOMPARE(c.unvn, QStringLiteral("Şahin Kırtasiye"));
        QCOMPARE(c.shr, QStringLiteral("İzmir"));
        // The chosen customer's kind is "2", which shows the e-archive marker and turns the number
        // box to the e-archive series.
        QCOMPARE(c.tag, QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>(m_window, "unvn")->text(), QStringLiteral("Şahin Kırtasiye"));
        QVERIFY(child<QLabel>(m_window, "earpic")->isVisible());
        QVERIFY(!child<QLabel>(m_window, "efatpic")->isVisible());
        QCOMPARE(child<QLineEdit>(m_window, "ftno")->text(), QStringLiteral("EAR2026000000001")); // e-archive series

        // A customer of neither kind takes no e-document kind.
        pickCustomer(QStringLiteral("zeynep"));
        QCOMPARE(m_window->sale(0)->customer().unvn, QStringLiteral("Zeynep Arslan"));
        QCOMPARE(m_window->sale(0)->customer().ckod, QString());
        QCOMPARE(m_window->sale(0)->customer().tag, QString());
        QVERIFY(!child<QLabel>(m_window, "earpic")->isVisible());
        // The number box goes back to the plain series once a customer of no kind is chosen.
        QCOMPARE(child<QLineEdit>(m_window, "ftno")->text(), QStringLiteral("A000000001"));

        // Searching by code finds the customer of kind "1", which shows the e-invoice marker and
        // series instead.
        pickCustomer(QStringLiteral("120.01.001"));
        QCOMPARE(m_window->sale(0)->customer().tag, QStringLiteral("1"));
        QVERIFY(child<QLabel>(m_window, "efatpic")->isVisible());
        QVERIFY(!child<QLabel>(m_window, "earpic")->isVisible());
        QCOMPARE(child<QLineEdit>(m_window, "ftno")->text(), QStringLiteral("EFA2026000000001"));
    }

    void newCustomerWithQuoteIsSavedAndSent()
    {
        m_answers = {true}; // "123'4" is no tax number: the cashier saves it all the same
        whenModal(QStringLiteral("carikart"), [](QWidget* w) {
            // The record window's callback is registered inside the list window's one, before F3
            // below opens the record window.
            whenModal(QStringLiteral("caryeni"), [](QWidget* record) {
                typeAndPress(child<QLineEdit>(record, "Text1"), QStringLiteral("Ali'nin Dükkânı"), Qt::Key_Tab);
                typeText(child<QLineEdit>(record, "Text3"), QStringLiteral("123'4"));
                // F2 saves the record; the queued "true" answers the tax-number warning.
                QTest::keyClick(child<QLineEdit>(record, "Text3"), Qt::Key_F2);
            });
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_F3);
            // After the save the list holds just the new customer, with an empty code in column 0.
            QCOMPARE(listOf(w)->rowCount(), 1);
            QCOMPARE(cellOf(w, 0, 0), QString());
            QCOMPARE(cellOf(w, 0, 1), QStringLiteral("Ali'nin Dükkânı"));
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Escape);
        });
        key(Qt::Key_F5);
        QCOMPARE(titlesInStore(QStringLiteral("Ali%")), QStringList{QStringLiteral("Ali'nin Dükkânı")});
        // The changed store goes to the shared folder beside the window.
        QTRY_VERIFY(QFile::exists(ProgramFolder(m_shared->path()).cariDbs()));
        LocalDb shared(ProgramFolder(m_shared->path()).cariDbs());
        QVERIFY(!shared.run(QStringLiteral("select * from cari where unvan=?"), {QStringLiteral("Ali'nin Dükkânı")})
                     .eof());
        // The tax-number warning is the only message shown.
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.at(0).startsWith(QStringLiteral("VERGİ NO \"123'4\" geçerli görünmüyor")));
    }

    void editAndDeleteChangeExactlyTheSelectedCustomer()
    {
        {
            // Two rows with the same title and empty code; the scope closes the connection before
            // the window reads the store.
            LocalDb db(folder().cariDbs());
            for (int i = 0; i < 2; ++i)
                db.run(QStringLiteral("insert into cari (kod, unvan, yet, efat) values ('', 'Aynı Ad', '', '')"));
        }
        int sent = 0;
        // The callback counts each time the window sends the changed store: once per save or
        // delete below.
        CustomerListWindow w(folder(), m_window->sale(0), QColor(), [&sent] { ++sent; });
        w.show();
        typeAndPress(child<QLineEdit>(&w, "Text1"), QStringLiteral("aynı ad"), Qt::Key_Return);
        QCOMPARE(listOf(&w)->rowCount(), 2);
        QTest::keyClick(child<QLineEdit>(&w, "Text1"), Qt::Key_Down);
        // Down from the search box reaches row 0; this second Down selects row 1.
        QTest::keyClick(child<QTableView>(&w, "l1"), Qt::Key_Down); // the second one

        // Esc in the record window changes nothing.
        whenModal(QStringLiteral("caryeni"), [](QWidget* record) {
            typeText(child<QLineEdit>(record, "Text2"), QStringLiteral("Boşuna"));
            QTest::keyClick(child<QLineEdit>(record, "Text2"), Qt::Key_Escape);
        });
        // F4 in the list opens the record window for the selected row.
        QTest::keyClick(child<QTableView>(&w, "l1"), Qt::Key_F4);
        QCOMPARE(sent, 0);

        whenModal(QStringLiteral("caryeni"), [](QWidget* record) {
            QCOMPARE(child<QLineEdit>(record, "Text1")->text(), QStringLiteral("Aynı Ad"));
            child<QLineEdit>(record, "Text2")->setText(QStringLiteral("Veli'nin"));
            QTest::keyClick(child<QLineEdit>(record, "Text2"), Qt::Key_F2);
        });
        QTest::keyClick(child<QTableView>(&w, "l1"), Qt::Key_F4);
        QCOMPARE(sent, 1);
        // Column 2 of the list shows the yet field, changed on row 1 only.
        QCOMPARE(cellOf(&w, 1, 2), QStringLiteral("Veli'nin"));
        {
            LocalDb db(folder().cariDbs());
            QStringList yet;
            for (DbRows r = db.run(QStringLiteral("select yet from cari where unvan='Aynı Ad' order by id")); !r.eof();
                 r.next())
                yet << r.text(QStringLiteral("yet"));
            // In id order the first row is untouched and the second carries the change, so the
            // edit went to the selected row.
            QCOMPARE(yet, (QStringList{QString(), QStringLiteral("Veli'nin")}));
        }

        // "HAYIR" keeps the customer; "EVET" deletes exactly the selected one.
        m_answers = {false};
        QTest::keyClick(child<QTableView>(&w, "l1"), Qt::Key_F5);
        // Deleting asks this question; the false answer queued above keeps both rows and sends
        // nothing.
        QCOMPARE(m_asked.last(), QStringLiteral("Kaydi Silmek Istediginize Eminmisiniz...?"));
        QCOMPARE(listOf(&w)->rowCount(), 2);
        // Without wildcards the pattern matches the title exactly.
        QCOMPARE(titlesInStore(QStringLiteral("Aynı Ad")).size(), 2);
        m_answers = {true};
        QTest::keyClick(child<QTableView>(&w, "l1"), Qt::Key_F5);
        QCOMPARE(listOf(&w)->rowCount(), 1);
        QCOMPARE(sent, 2);
        LocalDb db(folder().cariDbs());
        const DbRows left = db.run(QStringLiteral("select yet from cari where unvan='Aynı Ad'"));
        QVERIFY(!left.eof());
        // The row left has an empty yet, so the edited second row is the one deleted.
        QCOMPARE(left.text(QStringLiteral("yet")), QString());
    }

    // After an e-archive customer, the next sale is recorded and numbered as
    // a plain one, whether another customer was chosen, the customer was
    // cancelled or a return cleared the sale.
    void edocKindNeverOutlivesItsCustomer_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("plain customer") << "zeynep";
        QTest::newRow("Cari İptal") << "cancel";
        QTest::newRow("return cleared") << "return";
    }
    void edocKindNeverOutlivesItsCustomer()
    {
        QFETCH(QString, after);
        // The first pick sets kind "2" on the sale; each row then clears the customer in its own
        // way before the next sale.
        pickCustomer(QStringLiteral("şahin"));
        QCOMPARE(m_window->sale(0)->customer().tag, QStringLiteral("2"));
        if (after == QLatin1String("zeynep")) {
            pickCustomer(after);
        } else if (after == QLatin1String("cancel")) {
            child<QPushButton>(m_window, "cariiptal")->click();
        } else {
            // The return case sells one item, saves it through the record-type window with F4 and
            // F12, and waits for the sale to empty.
            scan(QStringLiteral("8690000000017"));
            typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F4);
            key(Qt::Key_F12);
            QTRY_VERIFY(m_window->sale(0)->isEmpty());
        }
        // The next sale is one item saved through the same window with F2 and F11; its header is
        // checked below.
        scan(QStringLiteral("8690000000017"));
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        key(Qt::Key_F11);
        QTRY_VERIFY(m_window->sale(0)->isEmpty());

        // The movement file of the fixed day for register "001" holds every saved sale.
        QFile file(folder().haraketDir() + u'/' + MovementFile::fileName(QDate(2026, 12, 11), QStringLiteral("001")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray header;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            // The last "01-FIS-" line is kept, which is the header of the last sale saved.
            if (line.startsWith("01-FIS-"))
                header = line;
        }
        QCOMPARE(header.count("<#>"), 10);
        // Kind empty, the plain series' number.
        QCOMPARE(header.mid(header.indexOf("<#>") + 3, 3), QByteArray("<#>"));
        QVERIFY2(header.trimmed().endsWith("<#>A000000001<#>"), header.constData());
        const QString param = folder().paramTkm();
        // In param.tkm, [sablon] fatno reads 1 and earno stays 0: the earlier e-archive customer
        // used no e-archive number.
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), param), QStringLiteral("1"));
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("earno"), param), QStringLiteral("0"));
    }

    // F5 (customer list), F5 (delete), Enter: the question that deletes
    // answers "HAYIR" by default, and nothing is deleted or sent.
    void deleteQuestionDefaultsToNo()
    {
        // A real MessageWindow is shown, so the case sees which button holds the focus when the
        // question opens.
        setMessageHandler([](const MessageRequest& r) {
            MessageWindow window(r, QApplication::activeModalWidget());
            return window.exec() == QDialog::Accepted;
        });
        int sent = 0;
        CustomerListWindow w(folder(), m_window->sale(0), QColor(), [&sent] { ++sent; });
        w.show();
        typeAndPress(child<QLineEdit>(&w, "Text1"), QStringLiteral("çiçek"), Qt::Key_Return);
        QCOMPARE(listOf(&w)->rowCount(), 2);
        const int before = customerCount();
        QString focused;
        whenModal(QStringLiteral("mesaj"), [&focused](QWidget* question) {
            // The name of the focused button is saved before Enter presses it.
            focused = focusIn(question)->objectName();
            QTest::keyClick(focusIn(question), Qt::Key_Return);
        });
        QTest::keyClick(child<QLineEdit>(&w, "Text1"), Qt::Key_F5);
        // The recording hook is set again, so later cases do not open real message windows.
        recordMessages(&m_asked, &m_answers);
        QCOMPARE(focused, QStringLiteral("HAYIR"));
        QCOMPARE(listOf(&w)->rowCount(), 2);
        QCOMPARE(customerCount(), before);
        QCOMPARE(sent, 0);
    }

    // A customer needs a title; a tax or identity number is checked where
    // given, and a doubtful one is saved only when the cashier confirms it.
    void customerIsCheckedBeforeSaving_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("confirm"); // the answer to the warning, when there is one
        QTest::addColumn<QString>("told");  // the start of the message, empty for none
        QTest::addColumn<bool>("saved");
        QTest::newRow("empty") << "" << "" << true << "Cari kart kaydedilmedi: UNVANI boş" << false;
        // A title of only spaces counts as empty, even with a valid number.
        QTest::newRow("title of spaces") << "   " << "1234567890" << true << "Cari kart kaydedilmedi" << false;
        QTest::newRow("title alone") << "Ali Veli" << "" << true << "" << true;
        QTest::newRow("VKN") << "Ali Veli" << "1234567890" << true << "" << true;
        // An 11-digit number passes the identity check; the next rows change its last digit, which
        // must give a warning.
        QTest::newRow("TCKN") << "Ali Veli" << "10000000146" << true << "" << true;
        QTest::newRow("TCKN, wrong check digit, kept") << "Ali Veli" << "10000000147" << false
                                                        << "VERGİ NO \"10000000147\" geçerli görünmüyor" << false;
        QTest::newRow("TCKN, wrong check digit, confirmed") << "Ali Veli" << "10000000147" << true
                                                            << "VERGİ NO \"10000000147\" geçerli görünmüyor" << true;
        // Nine digits fit neither a 10-digit tax number nor an 11-digit identity number.
        QTest::newRow("nine digits, kept") << "Ali Veli" << "123456789" << false << "VERGİ NO" << false;
        QTest::newRow("letters, confirmed") << "Ali Veli" << "12345abc" << true << "VERGİ NO" << true;
    }
    void customerIsCheckedBeforeSaving()
    {
        QFETCH(QString, title);
        QFETCH(QString, number);
        QFETCH(bool, confirm);
        QFETCH(QString, told);
        QFETCH(bool, saved);
        int sent = 0;
        CustomerListWindow w(folder(), m_window->sale(0), QColor(), [&sent] { ++sent; });
        w.show();
        m_answers = {confirm};
        bool stayedOpen = false;
        whenModal(QStringLiteral("caryeni"), [&](QWidget* record) {
            child<QLineEdit>(record, "Text1")->setText(title);
            child<QLineEdit>(record, "Text3")->setText(number);
            QTest::keyClick(child<QLineEdit>(record, "Text1"), Qt::Key_F2);
            // A record window still open after F2 means the save was refused; Escape then closes
            // it, so the modal call ends.
            stayedOpen = record->isVisible();
            if (stayedOpen)
                QTest::keyClick(focusIn(record), Qt::Key_Escape);
        });
        QTest::keyClick(child<QLineEdit>(&w, "Text1"), Qt::Key_F3);
        // Rows with an empty told expect no message at all.
        if (told.isEmpty())
            QCOMPARE(m_asked, QStringList());
        else
            QVERIFY2(m_asked.value(0).startsWith(told), qPrintable(m_asked.value(0)));
        QCOMPARE(stayedOpen, !saved);
        QCOMPARE(sent, saved ? 1 : 0);
        // The store is read directly by number and title, so the count shows whether the row was
        // really written.
        const int stored = LocalDb(folder().cariDbs()).run(QStringLiteral("select * from cari where vno=? and unvan=?"),
                                                          {number, title}).eof() ? 0 : 1;
        QCOMPARE(stored, saved ? 1 : 0);
    }

    // On a small screen the whole window, its buttons too, stays on the screen.
    void listWindowFitsTheScreen()
    {
        // Parented to the sales window and given no send callback; availableGeometry below leaves
        // out the screen parts kept by the desktop.
        CustomerListWindow w(folder(), m_window->sale(0), QColor(), {}, m_window);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect screen = w.screen()->availableGeometry();
        QVERIFY2(screen.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(w.width()).arg(w.height()).arg(screen.width()).arg(screen.height())));
        for (const char* name : {"yeni", "degistir", "sil", "sec", "kapat"}) {
            auto* button = child<QPushButton>(&w, name);
            // Each button's rectangle is mapped to global coordinates, so it is compared with the
            // screen in the same terms.
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(button->isVisible() && screen.contains(onScreen), name);
        }
    }

    void thirdSaleTakesNoCustomer()
    {
        // With no sale given, the window has nothing to fill in.
        CustomerListWindow w(folder(), nullptr, QColor(), {});
        w.show();
        typeAndPress(child<QLineEdit>(&w, "Text1"), QStringLiteral("şahin"), Qt::Key_Return);
        child<QPushButton>(&w, "sec")->click();
        QVERIFY(w.isVisible()); // "Seç" copies nothing and the window stays
        QTest::keyClick(child<QLineEdit>(&w, "Text1"), Qt::Key_Tab);
        QTest::keyClick(child<QTableView>(&w, "l1"), Qt::Key_Return);
        QVERIFY(!w.isVisible()); // Enter in the list closes it all the same
        // The sales window's first sale keeps no customer.
        QCOMPARE(m_window->sale(0)->customer().unvn, QString());
    }

    void missingStoreIsToldAndTheSaleStays()
    {
        // With the store file gone, the search must show one message and the till stays open.
        QVERIFY(QFile::remove(folder().cariDbs()));
        whenModal(QStringLiteral("carikart"), [](QWidget* w) {
            typeAndPress(child<QLineEdit>(w, "Text1"), QStringLiteral("a"), Qt::Key_Return);
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Escape);
        });
        key(Qt::Key_F5);
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().startsWith(QStringLiteral("Cari kartlar okunamadı")));
        QVERIFY(m_window->isVisible());
    }

    void stockSearchOncePerCodeCountsBarcodes()
    {
        // The till builds the search index beside the window when it opens.
        QTRY_VERIFY_WITH_TIMEOUT(StockSearchIndex::isCurrent(folder().urunDbs()), 20000);
        whenModal(QStringLiteral("stkkart"), [](QWidget* w) {
            // With the box checked, each code gives one row with its barcode count in column 4,
            // here 2; unchecked, the same search gives one row per barcode.
            child<QCheckBox>(w, "Check1")->setChecked(true);
            child<QLineEdit>(w, "Text1")->setFocus();
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Right);
            QCOMPARE(w->focusWidget(), child<QLineEdit>(w, "Text2"));
            typeAndPress(child<QLineEdit>(w, "Text2"), QStringLiteral("su0"), Qt::Key_Return);
            // The search runs apart from the key press, so the case waits until the box is
            // emptied.
            QTRY_COMPARE(child<QLineEdit>(w, "Text2")->text(), QString());
            QCOMPARE(listOf(w)->rowCount(), 1);
            QCOMPARE(cellOf(w, 0, 1), QStringLiteral("SU0001"));
            QCOMPARE(cellOf(w, 0, 4), QStringLiteral("2"));
            child<QCheckBox>(w, "Check1")->setChecked(false);
            typeAndPress(child<QLineEdit>(w, "Text2"), QStringLiteral("su0"), Qt::Key_Return);
            QTRY_COMPARE(listOf(w)->rowCount(), 2);
            QTest::keyClick(child<QLineEdit>(w, "Text2"), Qt::Key_Escape);
        });
        key(Qt::Key_F6);
        // Leaving with Escape adds no line to the sale.
        QCOMPARE(m_window->sale(0)->lines().size(), 0);
    }

    void stockSearchKeys()
    {
        QString handed;
        // The callback receives the code the window hands over; it stays empty while nothing is
        // chosen.
        StockSearchWindow w(folder(), QStringLiteral("Genel"), QColor(), [&handed](const QString& c) { handed = c; });
        w.show();
        auto* name = child<QLineEdit>(&w, "Text1");
        auto* code = child<QLineEdit>(&w, "Text2");
        auto* list = child<QTableView>(&w, "l1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Right);
        QCOMPARE(w.focusWidget(), code);
        QTest::keyClick(code, Qt::Key_Left);
        QCOMPARE(w.focusWidget(), name);

        // With an empty list "Seç" hands nothing over and the window stays.
        child<QPushButton>(&w, "sec")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(handed, QString());

        typeAndPress(name, QStringLiteral("su"), Qt::Key_Return);
        QTRY_COMPARE(name->text(), QString());
        // More than two matches are needed so the Down moves below stay inside the list.
        const int found = list->model()->rowCount();
        QVERIFY(found > 2);
        QTest::keyClick(name, Qt::Key_Return); // an empty box leaves the list as it was
        QCOMPARE(list->model()->rowCount(), found);
        QTest::keyClick(name, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), list);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Up); // on the first row: back to the name box
        QCOMPARE(w.focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        // Down from the box to row 0 and Down again reach row 1; Tab from the list goes back to
        // the name box.
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        // Enter hands over column 1 of the selected row, the code column, and closes the window.
        QCOMPARE(handed, list->model()->index(1, 1).data().toString());
        QVERIFY(!w.isVisible());
    }

    void chosenProductAndCustomerReachTheSavedBlock()
    {
        pickCustomer(QStringLiteral("şahin"));
        whenModal(QStringLiteral("stkkart"), [](QWidget* w) {
            // A search of two words must narrow to the one product.
            typeAndPress(child<QLineEdit>(w, "Text1"), QStringLiteral("çiçek bal"), Qt::Key_Return);
            QTRY_COMPARE(listOf(w)->rowCount(), 1);
            QCOMPARE(child<QLineEdit>(w, "Text1")->text(), QString());
            QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Down);
            QTest::keyClick(child<QTableView>(w, "l1"), Qt::Key_Return);
        });
        key(Qt::Key_F6);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_window->sale(0)->lines().size(), 1);
        // The product chosen in the window becomes the sale's first line, with its stock code.
        QCOMPARE(m_window->sale(0)->cell(0, ColStockCode), QStringLiteral("BAL001"));

        // Two true answers are queued for the questions the card payment and the save ask.
        m_answers = {true, true};
        key(Qt::Key_F9); // all by card
        key(Qt::Key_Return);
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F3);
        key(Qt::Key_F2);
        QTRY_VERIFY(m_window->sale(0)->isEmpty());
        QFile block(folder().haraketDir() + u'/' + MovementFile::fileName(QDate(2026, 12, 11), QStringLiteral("001")));
        QVERIFY(block.open(QIODevice::ReadOnly));
        const QByteArray first = block.readLine();
        // The first line of the saved block carries kind "2" and the chosen customer's code; the
        // next check finds further fields of its card.
        QVERIFY2(first.contains("<#>2<#>120.01.003<#>"), first.constData());
        QVERIFY(first.contains("<#>4560011223<#>Konak<#>"));
        // The second line is the sale line of the chosen product.
        QVERIFY(block.readLine().startsWith("02-SAT-BAL001 "));
    }
};

// QTEST_MAIN creates a QApplication, as these cases show windows.
QTEST_MAIN(TestCustomerWindows)
#include "test_customer_windows.moc"
