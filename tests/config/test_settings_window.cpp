// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/autostart.h"
#include "config/localdb.h"
#include "config/settings_login_dialog.h"
#include "config/settings_store.h"
#include "config/settings_window.h"
#include "folder_setup.h"
#include "support/file_contents.h"
#include "support/injected_faults.h"
#include "support/laid_out_folder.h"
#include "app/sales_window.h"
#include "shell/host_connection.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "support/host_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The settings window against real stores: what a field holds is what its
// store holds after "Kaydet", and what a reopened window shows.
class TestSettingsWindow : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh temporary directory from init(); replacing the pointer destroys the
    // previous QTemporaryDir, which removes that directory and the program folder laid out in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of every message the code under test raised, collected by the handler installed in
    // initTestCase and cleared before each test; tests count its entries to know how many messages
    // the cashier would have seen.
    QStringList m_asked;

    // Built on each call from the current temporary path, so it always refers to the folder laid
    // out for the running test row.
    ProgramFolder folder() const { return ProgramFolder(m_dir->path()); }

    // Sets a widget the way the cashier would, picked by its concrete type: a check box is checked
    // only for "1" and unchecked for any other text; a combo box selects the entry with that exact
    // text, falls back to typing into an editable list, and fails the test when a fixed list has
    // no such entry. Widgets of any other type are left as they are.
    static void setField(QWidget* w, const QString& value)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(value);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            t->setPlainText(value);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(value == QLatin1String("1"));
        else if (auto* b = qobject_cast<QComboBox*>(w)) {
            // findText returns -1 when no entry matches, which sends the value to the editable or
            // failing branch below.
            const int i = b->findText(value);
            if (i >= 0)
                b->setCurrentIndex(i);
            else if (b->isEditable())
                b->setCurrentText(value);
            else
                QFAIL(qPrintable(QStringLiteral("no entry %1 in %2").arg(value, w->objectName())));
        }
    }
    // Reads a widget back in the same text form setField accepts, so a check box gives "1" or "0"
    // and can be compared with the stored flag; a null pointer or an unrecognised type yields an
    // empty string.
    static QString fieldText(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            return t->toPlainText();
        if (auto* c = qobject_cast<QCheckBox*>(w))
            return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (auto* b = qobject_cast<QComboBox*>(w))
            return b->currentText();
        return QString();
    }
    // Reads a value straight from its store, without the window: for param.tkm the table is the
    // INI section and the column the key; any other name is opened as a local database in the
    // folder and the column is read from the row whose id is '1'. Example: ("Fis.dbs", "zno",
    // "zno") runs "select zno from zno where id='1'".
    QString stored(const QString& store, const QString& table, const QString& column) const
    {
        if (store == QLatin1String("param.tkm"))
            return Ini::readKey(table, column, folder().paramTkm());
        LocalDb db(folder().file(store));
        // Table and column are spliced into the SQL text as they are, so only the fixed names used
        // in this file should reach here.
        return db.run(QStringLiteral("select ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where id='1'"))
            .text(column);
    }

private slots:
    // Test mode sends every QStandardPaths location to Qt's test directories, so paths taken from
    // it during these tests stay apart from the user's own configuration.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Every message request is recorded and answered with true instead of being shown, so no
        // test waits on a dialog and each test can check exactly which messages appeared.
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text);
            return true;
        });
    }

    // Runs before every test and every data row, so edits saved by one row are never seen by the
    // next.
    void init()
    {
        m_asked.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        SetupOptions options;
        options.today = QDate(2026, 12, 11);
        QVERIFY(layOutProgramFolder(m_dir->path(), options));
    }

    // Each row names a widget by object name, the value typed into it, where it lands (store file,
    // table or INI section, column or key), the exact text expected in the store, and what a
    // reopened window shows; the last two differ only where the window converts the value.
    void savesEveryFieldAndShowsItAgain_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("shownAgain");
        // Takes every column separately, for the rows where the stored text or the reopened text
        // is not simply the typed value.
        auto row = [](const char* name, const QString& field, const QString& value, const char* store, const char* table,
                      const char* column, const QString& bytes, const QString& shown) {
            QTest::newRow(name) << field << value << QString::fromLatin1(store) << QString::fromLatin1(table)
                                << QString::fromLatin1(column) << bytes << shown;
        };
        // Covers the common case where the typed value is stored and shown back unchanged; the
        // values carry quotes, semicolons, backslashes and Turkish letters so quoting and encoding
        // are exercised on the way through.
        auto same = [&row](const char* name, const char* field, const QString& value, const char* store,
                           const char* table, const char* column) {
            row(name, QString::fromLatin1(field), value, store, table, column, value, value);
        };
        same("server with a quote", "srvadi", QStringLiteral("ETA'SRV\\ETA"), "data.dbs", "server", "server");
        same("master database", "mastersql", QStringLiteral("master"), "data.dbs", "server", "msql");
        same("company database", "sqladi", QStringLiteral("ETA_ŞİRKET_2026"), "data.dbs", "server", "sql");
        same("host user", "kladi", QStringLiteral("kasa"), "data.dbs", "server", "kuladi");
        same("host password", "pass", QStringLiteral("p;w'd"), "data.dbs", "server", "sifre");
        same("login password", "lgpass", QStringLiteral("Gizli'1"), "data.dbs", "login", "sifre");
        same("found sound", "uses1", QStringLiteral("0"), "data.dbs", "ses", "bulses");
        same("not-found sound", "uses2", QStringLiteral("0"), "data.dbs", "ses", "bulmases");
        same("receipt printer", "yazici", QStringLiteral("fis.pdf"), "data.dbs", "yazici", "yazici1");
        same("receipt printing", "fisyazdir", QStringLiteral("1"), "data.dbs", "yazici", "yazdirma");
        same("staff code as password", "pers", QStringLiteral("1"), "data.dbs", "per", "per");
        same("invoice numbering", "Text6", QStringLiteral("42"), "data.dbs", "fatno", "fatno");
        // The general VAT field stores what was typed, 8, yet the reopened window shows 18, so the
        // row pins that this field does not show the stored value back.
        row("general VAT is saved and opens at 18", QStringLiteral("kdv"), QStringLiteral("8"), "data.dbs", "kdv", "kdv",
            QStringLiteral("8"), QStringLiteral("18"));
        same("list font", "fnt", QStringLiteral("DejaVu Serif"), "data.dbs", "liste", "font");
        same("list size", "sz", QStringLiteral("14"), "data.dbs", "liste", "size");
        // Choosing the style entry "Kalın" stores the flag "1" in the bold column, and a reopened
        // window shows the entry name again.
        row("list style", QStringLiteral("stl"), QStringLiteral("Kalın"), "data.dbs", "liste", "bold", QStringLiteral("1"),
            QStringLiteral("Kalın"));
        same("title with a quote", "bsl", QStringLiteral("Ali'nin Marketi"), "data.dbs", "liste", "title");
        same("text colour", "yzrnk", QStringLiteral("255"), "data.dbs", "liste", "yzrenk");
        same("start with the system", "c1", QStringLiteral("1"), "data.dbs", "liste", "winac");
        same("full screen", "c2", QStringLiteral("1"), "data.dbs", "liste", "tmekran");
        same("on top", "c3", QStringLiteral("1"), "data.dbs", "liste", "enust");
        same("header text", "Text2", QStringLiteral("ÇAĞRI MARKET"), "Fis.dbs", "baslik", "text");
        // Multi-line texts are stored with CR LF line ends and shown again with plain LF: "Satır
        // 1\nSatır 2" is written to Fis.dbs as "Satır 1\r\nSatır 2".
        row("company lines keep CR LF", QStringLiteral("Text3"), QStringLiteral("Satır 1\nSatır 2"), "Fis.dbs", "fis", "ust",
            QStringLiteral("Satır 1\r\nSatır 2"), QStringLiteral("Satır 1\nSatır 2"));
        row("footer lines", QStringLiteral("Text4"), QStringLiteral("İyi günler\n'Yine' bekleriz"), "Fis.dbs", "fis", "alt",
            QStringLiteral("İyi günler\r\n'Yine' bekleriz"), QStringLiteral("İyi günler\n'Yine' bekleriz"));
        same("Z number", "Text1", QStringLiteral("17"), "Fis.dbs", "zno", "zno");
        same("use fonts", "Check3", QStringLiteral("0"), "Fis.dbs", "fnt", "fnt");
        same("product name width", "kr3", QStringLiteral("35"), "Fis.dbs", "karakter", "b3");
        same("footer width", "kr7", QStringLiteral("72"), "Fis.dbs", "karakter", "b7");
        same("left margin", "Text5", QStringLiteral("4"), "Fis.dbs", "sol", "sol");
        same("invoice rows", "Text7", QStringLiteral("18"), "param.tkm", "param", "satir");
        same("invoice copies", "Text8", QStringLiteral("2"), "param.tkm", "param", "kopya");
        same("register", "kasasec", QStringLiteral("007"), "param.tkm", "param", "kasa");
        same("shared folder", "tkmgen", QStringLiteral("/mnt/TKM GENEL"), "param.tkm", "param", "tkmgen");
        same("export folder", "tkmposfis", QStringLiteral("/mnt/TKMPOSFIS"), "param.tkm", "param", "tkmposfis");
        same("receipt number", "Text9", QStringLiteral("120"), "param.tkm", "param", "fisnolari");
        same("card payment number", "Text10", QStringLiteral("3"), "param.tkm", "param", "kredino");
        same("return rows", "Text11", QStringLiteral("15"), "param.tkm", "param", "iadesatir");
        same("return copies", "Text12", QStringLiteral("3"), "param.tkm", "param", "iadekopya");
        same("cash book address", "Text13", QStringLiteral("10.0.0.7"), "param.tkm", "param", "kasadefterip");
        same("cash book customer", "Text14", QStringLiteral("100.02.003"), "param.tkm", "param", "kasadefteretacarikod");
        same("grid lines", "Check4", QStringLiteral("0"), "param.tkm", "param", "listegrid");
        same("price level", "fytno", QStringLiteral("Fiyat3"), "param.tkm", "param", "fytno");
        same("e-document customer", "Text15", QStringLiteral("120.99.002"), "param.tkm", "cari", "cari");
        same("invoice series", "fattur", QStringLiteral("B"), "param.tkm", "sablon", "fattur");
        same("invoice number", "fatno", QStringLiteral("000000123"), "param.tkm", "sablon", "fatno");
        same("e-invoice series", "efattur", QStringLiteral("EFB2026"), "param.tkm", "sablon", "efattur");
        same("e-invoice number", "efatno", QStringLiteral("000000007"), "param.tkm", "sablon", "efatno");
        same("e-archive series", "eartur", QStringLiteral("EAB2026"), "param.tkm", "sablon", "eartur");
        // The e-archive number is stored as typed, "45", but a reopened window pads it to nine
        // digits, "000000045".
        row("e-archive number opens with nine digits", QStringLiteral("earno"), QStringLiteral("45"), "param.tkm",
            "sablon", "earno", QStringLiteral("45"), QStringLiteral("000000045"));
        same("scale labels on", "aktif", QStringLiteral("1"), "param.tkm", "terazi", "aktif");
        same("scale label prefixes", "onekler", QStringLiteral("20;21"), "param.tkm", "terazi", "onekler");
        // The scale label list stores the short key "fiyat" for its entry "Fiyat (kuruş)" and
        // selects that entry again on reopening.
        row("scale label value", QStringLiteral("deger"), QStringLiteral("Fiyat (kuruş)"), "param.tkm", "terazi",
            "deger", QStringLiteral("fiyat"), QStringLiteral("Fiyat (kuruş)"));
    }
    // One row: edit a single field, save through save() directly, then read the store and open a
    // second window to read the field back; no step may raise a message.
    void savesEveryFieldAndShowsItAgain()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, store);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, bytes);
        QFETCH(QString, shownAgain);
        {
            // The inner scope destroys this window before the store is read, so what is checked
            // below is only what reached the store.
            SettingsWindow window(folder(), nullptr);
            auto* w = window.findChild<QWidget*>(field);
            QVERIFY2(w, qPrintable(field));
            setField(w, value);
            // save() returns the problems it met as texts; an empty list means every store was
            // written.
            QCOMPARE(window.save(), QStringList());
        }
        QCOMPARE(stored(store, table, column), bytes);
        SettingsWindow reopened(folder(), nullptr);
        // The reopened window gets its field by the same object name; a missing widget would give
        // fieldText a null pointer and an empty string.
        QCOMPARE(fieldText(reopened.findChild<QWidget*>(field)), shownAgain);
        QVERIFY(m_asked.isEmpty());
    }

    // A number field refuses what is not a number, naming the field, when
    // the window is saved and when the cashier leaves the field; nothing is
    // written and the window stays open with the edits.
    void numberFieldsRefuseOtherText_data()
    {
        // Each row gives a line edit, a value that is not a whole non-negative number (or
        // nothing), and text the single message must contain; the empty row expects the wording
        // that the field may not be left empty.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::newRow("invoice counter") << "fatno" << "ABC12" << "\"Fatura No\"";
        QTest::newRow("e-invoice counter") << "efatno" << "12 3" << "\"EFatura No\"";
        QTest::newRow("e-archive counter, empty") << "earno" << "" << "\"EArşiv No\" boş bırakılamaz";
        QTest::newRow("invoice rows") << "Text7" << "on" << "\"Fatura Satır Adedi\"";
        QTest::newRow("invoice copies") << "Text8" << "-1" << "\"Fatura Kopya Sayısı\"";
        QTest::newRow("return copies") << "Text12" << "2x" << "\"İade Fatura Kopya Sayısı\"";
        QTest::newRow("receipt number") << "Text9" << "12a" << "\"Fiş Numaralama\"";
        QTest::newRow("left margin") << "Text5" << "4,5" << "\"Sol Boşluk\"";
        QTest::newRow("product name width") << "kr3" << "otuz" << "\"Ürün Adı (Fiş Bölüm Uzunlukları (Milimetre))\"";
    }
    void numberFieldsRefuseOtherText()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        // Keeps the bytes of param.tkm before any edit, or an empty array if it cannot be opened,
        // to prove later that a refused save wrote nothing.
        const QByteArray param = [this] {
            QFile f(folder().paramTkm());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        SettingsWindow window(folder(), nullptr);
        // Focus checks below only work once the window is active, and qWaitForWindowActive fails
        // the test if the window is never activated.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* box = window.findChild<QLineEdit*>(field);
        QVERIFY2(box, qPrintable(field));
        box->setText(value);
        // Clicking the button, unlike calling save(), goes through the window's own handling,
        // which shows the message and decides whether to close.
        window.findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_asked.at(0).contains(caption), qPrintable(m_asked.at(0)));
        QVERIFY(window.isVisible());
        QCOMPARE(box->text(), value);
        // Focus is given back to the refused field so the cashier can correct it at once.
        QCOMPARE(QApplication::focusWidget(), box);
        QFile f(folder().paramTkm());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), param);

        // Leaving the field after typing says it at once.
        m_asked.clear();
        box->clear();
        // For the empty row a single space is typed, since keyClicks with no text types nothing; a
        // space is not a number either, so the same caption is expected.
        QTest::keyClicks(box, value.isEmpty() ? QStringLiteral(" ") : value);
        box->clearFocus();
        // The message raised on leaving the field may arrive through the event loop, so
        // QTRY_COMPARE keeps processing events until it appears.
        QTRY_COMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.at(0).contains(caption));
        QCOMPARE(QApplication::focusWidget(), box);

        // A number is taken.
        box->setText(QStringLiteral("7"));
        // With a valid number the same click saves and closes the window, so the earlier refusals
        // came from the values and not from the window.
        window.findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
        QVERIFY(!window.isVisible());
    }

    // Sets font, size and bold for the second receipt style row; the sample label previews the
    // choice before saving, and the three parts are saved together as one text.
    void stylesAreSavedAsStyleTexts()
    {
        {
            SettingsWindow window(folder(), nullptr);
            setField(window.findChild<QWidget*>(QStringLiteral("yz2")), QStringLiteral("DejaVu Serif"));
            setField(window.findChild<QWidget*>(QStringLiteral("sz2")), QStringLiteral("9"));
            setField(window.findChild<QWidget*>(QStringLiteral("b2")), QStringLiteral("1"));
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ornek2"))->font().pointSize(), 9);
            QVERIFY(window.findChild<QLabel*>(QStringLiteral("ornek2"))->font().bold());
            QCOMPARE(window.save(), QStringList());
        }
        // The style text puts "<>" before each part: font "DejaVu Serif", size 9 and bold flag 1
        // give "<>DejaVu Serif<>9<>1".
        QCOMPARE(stored(QStringLiteral("Fis.dbs"), QStringLiteral("fis"), QStringLiteral("bilgi")),
                 QStringLiteral("<>DejaVu Serif<>9<>1"));
        // The product row's text is still empty after this save.
        QCOMPARE(stored(QStringLiteral("Fis.dbs"), QStringLiteral("urun"), QStringLiteral("text")), QString());
        SettingsWindow reopened(folder(), nullptr);
        QCOMPARE(reopened.findChild<QComboBox*>(QStringLiteral("yz2"))->currentText(), QStringLiteral("DejaVu Serif"));
    }

    // Screen readers find every setting by what it is: a list by its
    // caption, never by the value it shows; repeated captions ("Bold",
    // "Renk", "Klasör", "Şifre:") say which setting they belong to; the
    // receipt font columns have captions of their own.
    void namesTellWhichSetting()
    {
        // Every list needs an accessible name, and a list that shows a value must not be named by
        // that value.
        SettingsWindow window(folder(), nullptr);
        for (QComboBox* list : window.findChildren<QComboBox*>()) {
            QVERIFY2(!list->accessibleName().isEmpty(), qPrintable(list->objectName()));
            if (!list->currentText().isEmpty())
                QVERIFY2(list->accessibleName() != list->currentText(), qPrintable(list->objectName()));
        }
        QStringList names;
        // These ten widgets share visible captions in pairs or threes; their accessible names are
        // collected to check that each says which setting it belongs to.
        for (const char* name : {"b1", "b2", "b3", "renk1", "renk2", "renk3", "klasor1", "klasor2", "pass", "lgpass"})
            names.append(window.findChild<QWidget*>(QString::fromLatin1(name))->accessibleName());
        // A set drops duplicates, so equal sizes means all ten names differ.
        QCOMPARE(names.size(), QSet<QString>(names.begin(), names.end()).size()); // no two alike
        for (const QString& n : std::as_const(names))
            QVERIFY2(n.size() > 8, qPrintable(n));
        QVERIFY(names.first().startsWith(QStringLiteral("Başlık Örnek Text")));
        QStringList headers;
        // The labels stilBaslik1 to stilBaslik3 head the font, size and bold columns of the
        // receipt styles.
        for (int c = 1; c <= 3; ++c)
            headers.append(window.findChild<QLabel*>(QStringLiteral("stilBaslik%1").arg(c))->text());
        QCOMPARE(headers, (QStringList{"Yazı Tipi", "Boyut", "Kalın"}));
    }

    void aFontNotInstalledIsKept()
    {
        // Writes a font name directly into data.dbs so the window opens with a font it may not
        // offer in its list.
        LocalDb(folder().dataDbs()).run(QStringLiteral("update liste set font=? where id='1'"), {QStringLiteral("Kasa Yazı")});
        SettingsWindow window(folder(), nullptr);
        // The list shows the stored name as it is, and a save with no edits writes the same name
        // back.
        QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("fnt"))->currentText(), QStringLiteral("Kasa Yazı"));
        QCOMPARE(window.save(), QStringList());
        QCOMPARE(stored(QStringLiteral("data.dbs"), QStringLiteral("liste"), QStringLiteral("font")), QStringLiteral("Kasa Yazı"));
    }

    // The two list colour fields are saved into the single column listrenk, joined by "<1234>":
    // 16777215 and 65280 become "16777215<1234>65280".
    void listColoursAreOneText()
    {
        {
            SettingsWindow window(folder(), nullptr);
            setField(window.findChild<QWidget*>(QStringLiteral("renkl")), QStringLiteral("16777215"));
            setField(window.findChild<QWidget*>(QStringLiteral("renkl1")), QStringLiteral("65280"));
            QCOMPARE(window.save(), QStringList());
        }
        QCOMPARE(stored(QStringLiteral("data.dbs"), QStringLiteral("liste"), QStringLiteral("listrenk")),
                 QStringLiteral("16777215<1234>65280"));
    }

    void aMissingTableIsNamedAndTheRestSaved()
    {
        // Dropping table liste makes every setting stored there unreadable and unwritable, while
        // the other tables in data.dbs stay intact.
        LocalDb(folder().dataDbs()).run(QStringLiteral("DROP TABLE liste"));
        {
            SettingsWindow window(folder(), nullptr);
            setField(window.findChild<QWidget*>(QStringLiteral("srvadi")), QStringLiteral("YENI"));
            setField(window.findChild<QWidget*>(QStringLiteral("Text9")), QStringLiteral("77"));
            window.show();
            // The missing table is reported once when the window opens; QTRY waits because the
            // message may come from the event loop after show().
            QTRY_COMPARE(m_asked.size(), 1); // named when the window opens
            // A mouse click, unlike save(), makes the window show the save problem and keep itself
            // open.
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("kaydet")), Qt::LeftButton);
            QVERIFY(window.isVisible()); // kept open with the edits
            QCOMPARE(fieldText(window.findChild<QWidget*>(QStringLiteral("srvadi"))), QStringLiteral("YENI"));
        }
        // and again when it saves
        QCOMPARE(m_asked.size(), 2);
        // Both messages must name the store and table together as "data.dbs liste", once each, so
        // the count over the joined text is exactly 2.
        QVERIFY2(m_asked.join(u'|').count(QStringLiteral("data.dbs liste")) == 2, qPrintable(m_asked.join(u'|')));
        // Settings in other tables and in param.tkm are still written, so one missing table does
        // not stop the rest of the save.
        QCOMPARE(stored(QStringLiteral("data.dbs"), QStringLiteral("server"), QStringLiteral("server")), QStringLiteral("YENI"));
        QCOMPARE(stored(QStringLiteral("param.tkm"), QStringLiteral("param"), QStringLiteral("fisnolari")), QStringLiteral("77"));
    }

    // A full disk: the message says so in Turkish, the window stays open
    // with the edits, and a second save once there is room goes through.
    void aFailedSaveKeepsTheEdits()
    {
        SettingsWindow window(folder(), nullptr);
        window.show();
        setField(window.findChild<QWidget*>(QStringLiteral("Text9")), QStringLiteral("77"));
        // A snapshot of param.tkm taken before the failing save, to show afterwards that it is
        // unchanged byte for byte.
        const QByteArray param = readAll(folder().paramTkm());
        {
            // While this object lives, writes fail with ENOSPC, the no-space error; leaving the
            // scope ends the fault before the second click.
            InjectedFaults full(1, ENOSPC, InjectedFaults::Mode::FullDisk);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("kaydet")), Qt::LeftButton);
        }
        QCOMPARE(m_asked.size(), 1);
        // The message must name the file that could not be written and say in Turkish that the
        // disk is full.
        QVERIFY2(m_asked.at(0).contains(QStringLiteral("param.tkm")) && m_asked.at(0).contains(QStringLiteral("diskte yer kalmadı")),
                 qPrintable(m_asked.at(0)));
        QVERIFY(window.isVisible());
        QCOMPARE(fieldText(window.findChild<QWidget*>(QStringLiteral("Text9"))), QStringLiteral("77"));
        QCOMPARE(readAll(folder().paramTkm()), param);
        // With the fault gone, the same click saves without a new message and closes the window.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("kaydet")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(stored(QStringLiteral("param.tkm"), QStringLiteral("param"), QStringLiteral("fisnolari")), QStringLiteral("77"));
    }

    void aMissingColumnIsNamedWhenOpening()
    {
        // Rebuilds table sol in Fis.dbs without a sol column: a new table is made, the old one
        // dropped and the new one renamed, then a row with id '1' is added so the row exists but
        // the column does not.
        LocalDb db(folder().fisDbs());
        db.run(QStringLiteral("CREATE TABLE sol2 (id TEXT, other TEXT)"));
        db.run(QStringLiteral("DROP TABLE sol"));
        db.run(QStringLiteral("ALTER TABLE sol2 RENAME TO sol"));
        db.run(QStringLiteral("INSERT INTO sol VALUES ('1', 'x')"));
        // Closing releases the database file before the window opens it.
        db.close();
        SettingsWindow window(folder(), nullptr);
        QTRY_COMPARE(m_asked.size(), 1);
        // The message names store, table and column as "Fis.dbs sol.sol", and fields from other
        // tables, such as Text1, still load.
        QVERIFY2(m_asked.at(0).contains(QStringLiteral("Fis.dbs sol.sol")), qPrintable(m_asked.at(0)));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("1"));
    }

    void aMissingKeyOpensEmptyAndIsSavedEmpty()
    {
        QFile f(folder().paramTkm());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // The exact line with its CR LF is removed; if the laid-out file spelled it otherwise,
        // nothing would change and the empty-field check below would fail.
        text.replace("kredino=1\r\n", "");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        SettingsWindow window(folder(), nullptr);
        // With the key missing the field opens empty instead of failing to load.
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Text10"))->text(), QString());
        QCOMPARE(window.save(), QStringList());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The save writes the key back with an empty value, "kredino=" followed by CR LF, rather
        // than leaving it out.
        QVERIFY(f.readAll().contains("kredino=\r\n"));
    }

    // A folder laid out before the scale labels: a save that did not touch
    // them adds no terazi section.
    void untouchedScaleSettingsAreNotWritten()
    {
        QFile f(folder().paramTkm());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // Cuts param.tkm at the "[terazi]" header, dropping that section and anything after it;
        // the check fails if the laid-out file has no such section.
        const qsizetype section = text.indexOf("[terazi]");
        QVERIFY(section >= 0);
        text.truncate(section);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        SettingsWindow window(folder(), nullptr);
        QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("aktif"))->isChecked());
        // With no section, the box opens unchecked and the prefixes field shows "27;28;29".
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("onekler"))->text(), QStringLiteral("27;28;29"));
        QCOMPARE(window.save(), QStringList());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Saving unchanged leaves no "terazi" text anywhere in the file.
        QVERIFY(!f.readAll().contains("terazi"));
    }

    void returnBoxIsWrittenAtOnce()
    {
        // Starts with returns switched off in the store, so the click below turns them on.
        SettingsStore(folder()).setIadeOn(false);
        SettingsWindow window(folder(), nullptr);
        window.show();
        auto* box = window.findChild<QCheckBox*>(QStringLiteral("Check5"));
        QVERIFY(!box->isChecked());
        box->click();
        // Cancel closes without saving, so the store reading enabled afterwards proves the box was
        // written the moment it was clicked.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("iptal")), Qt::LeftButton);
        QVERIFY(SettingsStore(folder()).returnsEnabled());
    }

    void startWithTheSystemIsWrittenAndRemoved()
    {
        Autostart::disable(nullptr);
        // Each pass opens a fresh window, sets the box and saves once, so the autostart state must
        // follow every change: on, off, then on again, leaving an entry to inspect.
        for (const bool on : {true, false, true}) {
            SettingsWindow window(folder(), nullptr);
            window.findChild<QCheckBox*>(QStringLiteral("c1"))->setChecked(on);
            QCOMPARE(window.save(), QStringList());
            QCOMPARE(Autostart::isEnabled(), on);
        }
        QFile entry(Autostart::entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        // The entry is a desktop entry whose Exec line holds the running test program's path in
        // double quotes.
        QVERIFY(text.contains(QByteArray("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n")));
        entry.close();
        // Removed again so the test leaves no entry behind.
        Autostart::disable(nullptr);
    }

    void hostListsWithoutAHostStayEmpty()
    {
        SettingsWindow window(folder(), nullptr);
        // Without a host connection these lists get no entries at all.
        QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("dep"))->count(), 0);
        QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cr"))->count(), 0);
    }

    void hostListsComeFromTheCompanyDatabase()
    {
        // The demo host is reached through ODBC, so the test is skipped where that driver is
        // missing.
        if (!odbcDriverRegistered(QStringLiteral("SQLite3")))
            QSKIP("The SQLite3 ODBC driver is not registered (odbcinst -q -d); scripts/install-deps.sh installs libsqliteodbc.");
        QString error;
        QVERIFY2(makeDemoHost(m_dir->path(), QStringLiteral("master"), QStringLiteral("ETA_DEMO_2026"), &error), qPrintable(error));
        // The stored depot and customer are set here so the lists loaded from the host must select
        // them by name.
        LocalDb(folder().dataDbs()).run(QStringLiteral("update stok set depoadi=?, cari=?, carikod=?, depo=? where id='1'"),
                                        {QStringLiteral("Şube Depo"), QStringLiteral("Yıldız Bakkaliyesi"),
                                         QStringLiteral("120.01.001"), QStringLiteral("02")});
        HostConnection host;
        QSignalSpy connected(&host, &HostConnection::connectFinished);
        HostSettings s;
        s.server = demoHostServer(m_dir->path());
        s.msql = QStringLiteral("master");
        s.sql = QStringLiteral("ETA_DEMO_2026");
        host.connectToHost(s);
        // The window is created only after the connection has finished, and each wait gives up
        // after 20 seconds.
        QVERIFY(connected.wait(20000));
        SettingsWindow window(folder(), &host);
        QSignalSpy done(&window, &SettingsWindow::hostListsDone);
        QVERIFY(done.wait(20000));
        // The first argument of hostListsDone must be true for the lists to count as loaded.
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const struct {
            const char* list;
            int count;
            const char* shown;
        } expected[] = {{"dep", 3, "Şube Depo"}, {"fytp", 3, ""}, {"stkfistip", 3, ""}, {"cr", 4, "Yıldız Bakkaliyesi"},
                        {"crfistip", 3, ""}, {"ftfistip", 3, ""}};
        for (const auto& e : expected) {
            auto* list = window.findChild<QComboBox*>(QString::fromLatin1(e.list));
            QCOMPARE(list->count(), e.count);
            QCOMPARE(list->currentText(), QString::fromUtf8(e.shown));
        }
        // The price list's entry at index 1 is the wholesale price name.
        QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("fytp"))->itemText(1), QStringLiteral("Toptan Satış Fiyatı"));
    }

    void openSalesWindowReloadsAfterSaving()
    {
        // A sales window open while settings are saved must take up the new title without being
        // reopened.
        auto* sales = new SalesWindow(folder());
        sales->show();
        {
            SettingsWindow window(folder(), nullptr);
            setField(window.findChild<QWidget*>(QStringLiteral("bsl")), QStringLiteral("YENİ BAŞLIK"));
            window.save();
        }
        // The title label shows the new text as soon as the settings window has saved and been
        // destroyed.
        QCOMPARE(sales->findChild<QLabel*>(QStringLiteral("baslik1"))->text(), QStringLiteral("YENİ BAŞLIK"));
        sales->close();
    }

    void salesMenuOpensTheLogin()
    {
        auto* sales = new SalesWindow(folder());
        sales->show();
        QAction* entry = nullptr;
        // The settings action is found by its text among all actions of the sales window; the last
        // match wins.
        for (QAction* a : sales->findChildren<QAction*>()) {
            if (a->text() == QLatin1String("Ayarlar"))
                entry = a;
        }
        QVERIFY(entry);
        entry->trigger();
        auto* login = sales->findChild<SettingsLoginDialog*>();
        QVERIFY(login && login->isVisible());
        // The login dialog is not modal, so the sales window stays usable while it is open.
        QVERIFY(!login->isModal());
        login->close();
        sales->close();
    }

    void loginRefusesAnotherLetterCase()
    {
        // The stored login password is "Kasa1", so typing "kasa1" differs only in letter case.
        LocalDb(folder().dataDbs()).run(QStringLiteral("update login set sifre=? where id='1'"), {QStringLiteral("Kasa1")});
        SettingsLoginDialog* login = SettingsLoginDialog::showLogin(folder(), nullptr, nullptr);
        // The QPointer becomes null once the dialog is destroyed, which the last check uses to see
        // it delete itself after a right password.
        QPointer<SettingsLoginDialog> alive(login);
        QCOMPARE(login->objectName(), QStringLiteral("login"));
        QCOMPARE(login->windowTitle(), QStringLiteral("Parametre Login"));
        QVERIFY(!login->isModal());
        auto* field = login->findChild<QLineEdit*>(QStringLiteral("lgpass"));
        QTest::keyClicks(field, QStringLiteral("kasa1"));
        QTest::keyClick(field, Qt::Key_Return);
        // A wrong password raises exactly one message, clears the field and keeps the dialog open
        // for another try.
        QCOMPARE(m_asked, QStringList{QStringLiteral("Yanlış Şifre")});
        QCOMPARE(field->text(), QString());
        QVERIFY(login->isVisible());

        bool settingsOpened = false;
        // The callback receives the settings window named "parametre", records that it opened and
        // cancels it, so the test does not wait on it.
        whenModal(QStringLiteral("parametre"), [&](QWidget* settings) {
            settingsOpened = true;
            QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("iptal")), Qt::LeftButton);
        });
        QTest::keyClicks(field, QStringLiteral("Kasa1"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(settingsOpened);
        // After the right password has opened the settings, the login dialog is gone.
        QTRY_VERIFY(!alive);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
