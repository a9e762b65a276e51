// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_store.h"
#include "folder_setup.h"
#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "support/file_contents.h"
#include "support/modal.h"
#include "support/till_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <QTest>

namespace {

// Answers the record-type dialog with one of its keys.
void pressInModal(const QString& name, Qt::Key key)
{
    // No text is passed, so only the key reaches the dialog with that object name.
    typeIntoModal(name, QString(), key);
}

} // namespace

// TillFixture opens a till window over a temporary program folder. Each slot starts from the fresh
// till that init opens, and cleanup closes it.
class TestSaving : public QObject, private TillFixture {
    Q_OBJECT
private:
    // The time Clock returns. It is set for each test and moved forward to cross midnight.
    QDateTime m_now;
    // The text of every message shown, in order, for tests that expect or forbid messages.
    QStringList m_asked;
    // Answers handed out in order; once they run out, every message is answered true.
    QList<bool> m_answers;

    QString movementFile(const QDate& date) const
    {
        // The day's movement file for register code 001, inside the haraket folder.
        return folder().haraketDir() + u'/' + MovementFile::fileName(date, QStringLiteral("001"));
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run, so every date and time in the records comes from m_now.
        Clock::setSource([this] { return m_now; });
        // Messages never open a box: each is recorded and answered at once, so no test waits on a
        // modal prompt.
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text);
            return m_answers.isEmpty() ? true : m_answers.takeFirst();
        });
    }

    void init()
    {
        m_now = QDateTime(QDate(2026, 12, 11), QTime(10, 30, 5));
        m_asked.clear();
        QVERIFY(openTill(defaultOptions(), [](const ProgramFolder& f) {
            // The stored receipt counter starts at 41, so each till opens showing receipt 0041.
            SettingsStore(f).setParam(QStringLiteral("fisnolari"), QStringLiteral("41"));
        }));
    }

    void cleanup()
    {
        closeTill();
    }

    void receiptSaveWritesTheBlock()
    {
        // Receipt number 0041 comes from the stored 41, and invoice A000000001 from the plain
        // series.
        QCOMPARE(text("fisno"), QStringLiteral("0041"));
        QCOMPARE(text("ftno"), QStringLiteral("A000000001"));
        scan(QStringLiteral("8690000000277"));
        scan(QStringLiteral("8690000000215"));
        key(Qt::Key_F9); // all by card
        key(Qt::Key_Return);
        // The dialog's answer is set up before the key that opens the dialog.
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F3);
        key(Qt::Key_F2);

        const QString pad = QStringLiteral(" ");
        // The second item's 12,50 less its 1,50 discount gives 11,00. Added to the first item's
        // 12,00, the card total is 23,00, and cash stays 0,00.
        QCOMPARE(fileLines(movementFile(m_now.date())), (QStringList{
            QStringLiteral("01-FIS-0041-11/12/2026-10:30:05<#><#><#><#><#><#><#><#><#>A000000001<#>"),
            QStringLiteral("02-SAT-") + MovementFile::field(QStringLiteral("SU0001"), 40) + u'-'
                + MovementFile::field(QStringLiteral("8690000000277"), 40) + u'-'
                + MovementFile::field(QStringLiteral("Su 1,5 L"), 80)
                + QStringLiteral("-3 -20-12,00       -1           -0,00        -12,00       "),
            QStringLiteral("02-SAT-") + MovementFile::field(QStringLiteral("BSK001"), 40) + u'-'
                + MovementFile::field(QStringLiteral("8690000000215"), 40) + u'-'
                + MovementFile::field(QString::fromLatin1("\xC7ikolatal\xFD Bisk\xFCvi"), 80)
                + QStringLiteral("-2 -10-12,50       -1           -1,50        -11,00       "),
            QStringLiteral("03-TOP-23,00       "),
            QStringLiteral("04-NAK-0,00        "),
            QStringLiteral("05-KRD-23,00       "),
            QStringLiteral("06-SON"),
        }));
        const QString totals = DailyTotals::path(folder().haraketDir(), m_now.date());
        // The day's card total is stored as "23"; cash, never written today, reads as empty text.
        QCOMPARE(DailyTotals::readText(totals, DailyTotals::Kind::Card), QStringLiteral("23"));
        QCOMPARE(DailyTotals::readText(totals, DailyTotals::Kind::Cash), QString());
        const SettingsStore store(folder());
        QCOMPARE(store.param(QStringLiteral("fisnolari")), QStringLiteral("42"));
        QCOMPARE(store.param(QStringLiteral("fisnolaritarih")), QStringLiteral("11.12.2026"));
        // The plain invoice counter now holds the number used, 1.
        QCOMPARE(Ini::readKey(QStringLiteral("sablon"), QStringLiteral("fatno"), store.folder().paramTkm()),
                 QStringLiteral("1"));
        // The window holds an empty sale with the next numbers.
        QVERIFY(m_window->sale(0)->isEmpty());
        // Both counters have moved on by one, and the card entry is back at zero.
        QCOMPARE(text("fisno"), QStringLiteral("0042"));
        QCOMPARE(text("ftno"), QStringLiteral("A000000002"));
        QCOMPARE(text("krd1"), QStringLiteral("0,00"));
        QVERIFY(!m_window->receiptMode());
    }

    void twoSavesAndMidnight()
    {
        scan(QStringLiteral("8690000000017"));
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        key(Qt::Key_F11); // an invoice save: no receipt, the number still advances
        QCOMPARE(text("fisno"), QStringLiteral("0042"));
        scan(QStringLiteral("8690000000024"));
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        key(Qt::Key_F2);
        QStringList lines = fileLines(movementFile(m_now.date()));
        // Two blocks in one file: the day's file is appended to, never replaced.
        QCOMPARE(lines.filter(QStringLiteral("01-FIS-")).size(), 2);
        QCOMPARE(lines.filter(QStringLiteral("06-SON")).size(), 2);
        QVERIFY(lines.at(6).startsWith(QStringLiteral("01-FIS-0042-")));
        const QString totals = DailyTotals::path(folder().haraketDir(), m_now.date());
        // The cash total adds up both sales.
        QCOMPARE(DailyTotals::readText(totals, DailyTotals::Kind::Cash), QStringLiteral("32,5"));

        // The old day's file is read before the clock passes midnight.
        const QByteArray before = [&] {
            QFile f(movementFile(m_now.date()));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Moving the clock to the next day sends the next sale to a new dated file.
        m_now = QDateTime(QDate(2026, 12, 12), QTime(0, 0, 30));
        scan(QStringLiteral("8690000000031"));
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        key(Qt::Key_F2);
        lines = fileLines(movementFile(m_now.date()));
        // Receipt and invoice numbers carry on across the day (0043, A000000003); only the stored
        // date changes.
        QCOMPARE(lines.first(), QStringLiteral("01-FIS-0043-12/12/2026-00:00:30<#><#><#><#><#><#><#><#><#>A000000003<#>"));
        QFile old(movementFile(QDate(2026, 12, 11)));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The previous day's file is left exactly as it was.
        QCOMPARE(old.readAll(), before);
        QCOMPARE(SettingsStore(folder()).param(QStringLiteral("fisnolaritarih")), QStringLiteral("12.12.2026"));
    }

    void failingWriteKeepsTheSale()
    {
        scan(QStringLiteral("8690000000017"));
        // Removing the haraket folder makes every write of this save fail.
        QVERIFY(QDir(folder().haraketDir()).removeRecursively());
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        key(Qt::Key_F2);
        // One message: the save stopped before anything was written.
        QCOMPARE(m_asked.size(), 1);
        // The daily total is written first, so its failure is the one reported.
        QVERIFY(m_asked.at(0).startsWith(QStringLiteral("Günlük toplam kaydedilemedi")));
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        // Neither the shown nor the stored receipt number moved.
        QCOMPARE(text("fisno"), QStringLiteral("0041"));
        QCOMPARE(SettingsStore(folder()).param(QStringLiteral("fisnolari")), QStringLiteral("41"));

        // With the folder back, the same sale saves whole, once.
        QVERIFY(QDir().mkpath(folder().haraketDir()));
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        key(Qt::Key_F2);
        // Only one block exists, so the failed attempt left nothing behind to be doubled.
        QCOMPARE(fileLines(movementFile(m_now.date())).filter(QStringLiteral("01-FIS-")).size(), 1);
        QVERIFY(m_window->sale(0)->isEmpty());
    }

    // A param.tkm or data.dbs that is missing or cannot be read is named
    // once at opening; without a register name nothing is recorded and no
    // param.tkm is made up, while an editor's UTF-16 file is simply read.
    void brokenProgramFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes"); // "utf-16": the laid out file as an editor's "Unicode" saves it
        QTest::addColumn<QString>("named");    // what the opening message says; empty: no message
        QTest::addColumn<bool>("saves");
        const QByteArray utf16("utf-16");
        // Every broken param.tkm row must refuse the sale; only a missing data.dbs still lets a
        // sale save.
        QTest::newRow("param.tkm missing") << "param.tkm" << false << QByteArray() << "param.tkm bulunamadı" << false;
        QTest::newRow("param.tkm empty") << "param.tkm" << true << QByteArray() << "param.tkm boş" << false;
        QTest::newRow("param.tkm of random bytes")
            << "param.tkm" << true << QByteArray("\x01\x9F\xE3kasa\x00=\xFF\x02", 12) << "param.tkm okunamıyor" << false;
        // A param.tkm that reads fine but names no register still blocks saving.
        QTest::newRow("param.tkm without a register name")
            << "param.tkm" << true << QByteArray("[param]\r\nkasa=\r\n") << "kasa adı (kasa) boş" << false;
        QTest::newRow("param.tkm saved as UTF-16") << "param.tkm" << true << utf16 << "" << true;
        QTest::newRow("data.dbs missing") << "data.dbs" << false << QByteArray() << "data.dbs bulunamadı" << true;
    }
    void brokenProgramFolder()
    {
        QFETCH(QString, file);
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, named);
        QFETCH(bool, saves);
        closeTill();
        m_asked.clear();
        QVERIFY(openTill(defaultOptions(), [&](const ProgramFolder& f) {
            // The UTF-16 row rewrites the laid-out file as UTF-16LE with its byte order mark,
            // instead of removing it.
            if (bytes == "utf-16") {
                const QString text = QString::fromLatin1(readAll(f.file(file)));
                writePlain(f.file(file), QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text)));
                return;
            }
            // The other rows remove the file and, where present is set, put the given bytes in its
            // place.
            QFile::remove(f.file(file));
            if (present)
                writePlain(f.file(file), bytes);
        }));
        // Kept to check afterwards that a refused save leaves param.tkm untouched.
        const QByteArray paramBefore = readAll(folder().paramTkm());
        // The waits let any message raised at opening come through before m_asked is read.
        QTest::qWait(100);
        scan(QStringLiteral("8690000000017"));
        QTest::qWait(100);
        const QStringList opening = m_asked;
        if (named.isEmpty()) {
            QVERIFY2(opening.isEmpty(), qPrintable(opening.join(u'\n')));
        } else {
            QCOMPARE(opening.size(), 1); // once, and no "Tür uyuşmazlığı" beside it
            QVERIFY2(opening.at(0).contains(named), qPrintable(opening.at(0)));
            // It says which program lays a folder out or completes it.
            QVERIFY2(opening.at(0).contains(QStringLiteral("kur --tamamla")), qPrintable(opening.at(0)));
        }
        // The selected row stands out from the list, whatever the settings store gave.
        auto* list = m_window->findChild<QTableView*>(QStringLiteral("l1"));
        QVERIFY(list);
        QVERIFY(list->palette().color(QPalette::Active, QPalette::Highlight) != list->palette().color(QPalette::Base));

        m_asked.clear();
        if (saves)
            pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        else // should the dialog come up, it is closed: the save must be refused before it
            QTimer::singleShot(1500, m_window, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
        key(Qt::Key_F2);
        // Only movement files (HR*) count; the daily totals file is not among them.
        const QStringList written = QDir(folder().haraketDir()).entryList({QStringLiteral("HR*")}, QDir::Files);
        if (saves) {
            QCOMPARE(written, QStringList{MovementFile::fileName(m_now.date(), QStringLiteral("001"))});
            QVERIFY(m_window->sale(0)->isEmpty());
            if (bytes == "utf-16") { // still UTF-16, with the next number
                // The save keeps param.tkm in UTF-16 and writes the next receipt number into it.
                QVERIFY(readAll(folder().paramTkm()).startsWith("\xFF\xFE"));
                QCOMPARE(Ini::readKey(QStringLiteral("param"), QStringLiteral("fisnolari"), folder().paramTkm()),
                         QStringLiteral("2"));
            }
            return;
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(m_asked.size(), 1);
        // The refusal gives the missing register name as its cause and repeats the opening
        // problem.
        QVERIFY2(m_asked.at(0).startsWith(QStringLiteral("Satış kaydedilmedi: kasa adı yok.")), qPrintable(m_asked.at(0)));
        QVERIFY(m_asked.at(0).contains(named));
        QCOMPARE(QFile::exists(folder().paramTkm()), present); // never a made-up param.tkm
        QCOMPARE(readAll(folder().paramTkm()), paramBefore);
    }

    void failedBlockTakesTheTotalBack()
    {
        scan(QStringLiteral("8690000000017"));
        // The day's file cannot be written (a folder stands in its place).
        QVERIFY(QDir().mkpath(movementFile(m_now.date())));
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_F2);
        key(Qt::Key_F2);
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        // The daily total written before the block is taken back; since no totals file existed,
        // none remains.
        QVERIFY(!QFile::exists(DailyTotals::path(folder().haraketDir(), m_now.date())));
    }

    // An amount the movement file cannot hold is refused before anything is
    // written or asked: the sale stays on the screen, the numbers stay.
    void amountTooWideForTheFileIsRefused()
    {
        scan(QStringLiteral("8690000000017")); // 10,00
        m_window->sale(0)->setSelected(0);
        m_window->sale(0)->setQuantity(QStringLiteral("1000000")); // 10.000.000,00: 13 characters
        const QByteArray param = readAll(folder().paramTkm());
        key(Qt::Key_F2);
        // Exactly one message, carrying the amount, and nothing after it.
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_asked.at(0).contains(QStringLiteral("10.000.000,00")), qPrintable(m_asked.at(0)));
        QVERIFY(!QApplication::activeModalWidget()); // no record-type dialog
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QVERIFY(!QFile::exists(movementFile(m_now.date())));
        // param.tkm is unchanged byte for byte, so no number was used.
        QCOMPARE(readAll(folder().paramTkm()), param);
        QCOMPARE(text("fisno"), QStringLiteral("0041"));
    }

    void returnSaveOffersOnlyTheReturn()
    {
        scan(QStringLiteral("8690000000017"));
        scan(QStringLiteral("8690000000017"));
        QList<bool> visible;
        // The hook runs when the record-type dialog opens and notes which of its three buttons are
        // visible.
        whenModal(QStringLiteral("fiskaydettipiform"), [&visible](QWidget* dialog) {
            for (const char* name : {"nakit", "kredi", "iade"})
                visible.append(dialog->findChild<QPushButton*>(QString::fromLatin1(name))->isVisible());
            QTest::keyClick(dialog->focusWidget(), Qt::Key_F2); // does nothing in return mode
            QTest::keyClick(dialog->focusWidget(), Qt::Key_F4);
        });
        // F12 starts a return save of the two scanned items.
        key(Qt::Key_F12);
        // Only the return button is visible.
        QCOMPARE(visible, (QList<bool>{false, false, true}));
        const QStringList lines = fileLines(movementFile(m_now.date()));
        // A return block opens with "01-SIA-" and 24 empty fields.
        QCOMPARE(lines.first(), QStringLiteral("01-SIA-0041-11/12/2026-10:30:05") + QStringLiteral("<#>").repeated(24));
        // The scanned item's stock code starts right after "02-SAT-".
        QCOMPARE(lines.at(1).mid(7, 6), QStringLiteral("EKM001"));
        QCOMPARE(lines.last(), QStringLiteral("06-SON"));
        // The day's return total holds the two items, 2 × 10,00 = 20.
        QCOMPARE(DailyTotals::readText(DailyTotals::path(folder().haraketDir(), m_now.date()), DailyTotals::Kind::Return),
                 QStringLiteral("20"));
        QVERIFY(m_window->sale(0)->isEmpty());
        // A return uses and advances the receipt number just as a sale does.
        QCOMPARE(text("fisno"), QStringLiteral("0042"));

        // Esc in the dialog writes nothing and keeps the sale.
        scan(QStringLiteral("8690000000017"));
        pressInModal(QStringLiteral("fiskaydettipiform"), Qt::Key_Escape);
        key(Qt::Key_F12);
        QCOMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(fileLines(movementFile(m_now.date())).filter(QStringLiteral("01-")).size(), 1);
    }

    void administratorAndDailyTotals()
    {
        const QString totals = DailyTotals::path(folder().haraketDir(), m_now.date());
        // A cash total for today, later shown formatted as 4.350,80.
        DailyTotals::write(totals, DailyTotals::Kind::Cash, 4350.8);
        SettingsStore(folder()).setAdminPassword(QStringLiteral("Gizli"));

        QStringList shown;
        // The login hook is set before Ctrl+Y opens the login, and the daily totals hook is set
        // inside it before the right password opens that window.
        whenModal(QStringLiteral("yoneticigirissifre"), [&](QWidget* login) {
            auto* field = login->findChild<QLineEdit*>(QStringLiteral("Text1"));
            QTest::keyClicks(field, QStringLiteral("gizli")); // letter case counts
            QTest::keyClick(field, Qt::Key_Return);
            shown.append(field->text()); // the wrong entry stays
            field->clear();
            whenModal(QStringLiteral("gunluktutar"), [&](QWidget* window) {
                for (const char* name : {"nkt", "kart", "iade"})
                    shown.append(window->findChild<QLineEdit*>(QString::fromLatin1(name))->text());
                // Switching to the day before, which has no totals file, empties the cash field.
                window->findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(QDate(2026, 12, 10));
                shown.append(window->findChild<QLineEdit*>(QStringLiteral("nkt"))->text());
                auto* password = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
                QTest::keyClicks(password, QStringLiteral("Yeni1"));
                QTest::keyClick(password, Qt::Key_Return);
                // The password field is cleared after a change.
                shown.append(password->text());
                QTest::keyClick(password, Qt::Key_Escape);
            });
            QTest::keyClicks(field, QStringLiteral("Gizli"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        key(Qt::Key_Y, Qt::ControlModifier);
        // Card and return are empty because only cash was written today.
        QCOMPARE(shown, (QStringList{"gizli", "4.350,80", "", "", "", ""}));
        // The wrong-case entry and the change each bring exactly one message.
        QCOMPARE(m_asked, (QStringList{"Şifre Yanlış", "Şifre Değiştirildi."}));
        QCOMPARE(SettingsStore(folder()).adminPassword(), QStringLiteral("Yeni1"));
    }

    void passwordThatCannotBeWrittenIsNotReportedChanged()
    {
        SettingsStore(folder()).setAdminPassword(QStringLiteral("Gizli"));
        whenModal(QStringLiteral("yoneticigirissifre"), [this](QWidget* login) {
            auto* field = login->findChild<QLineEdit*>(QStringLiteral("Text1"));
            whenModal(QStringLiteral("gunluktutar"), [this](QWidget* window) {
                // sifre.tkm cannot be replaced once a folder stands in its place.
                QVERIFY(QFile::remove(folder().sifreTkm()));
                QVERIFY(QDir().mkdir(folder().sifreTkm()));
                auto* password = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
                QTest::keyClicks(password, QStringLiteral("Yeni1"));
                QTest::keyClick(password, Qt::Key_Return);
                QTest::keyClick(password, Qt::Key_Escape);
            });
            QTest::keyClicks(field, QStringLiteral("Gizli"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        key(Qt::Key_Y, Qt::ControlModifier);
        // Only the failure is reported; no success message comes before or after it.
        QCOMPARE(m_asked, (QStringList{"Şifre Değiştirilemedi."}));
    }
};

QTEST_MAIN(TestSaving)
#include "test_saving.moc"
