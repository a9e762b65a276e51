// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "config/settings_store.h"
#include "folder_setup.h"
#include "records/movement_file.h"
#include "records/pos_export.h"
#include "printing/system_printers.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "support/file_contents.h"
#include "support/laid_out_folder.h"
#include "support/modal.h"
#include "support/patient_wait.h"
#include "support/till_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Words of a PDF with their left edge in millimetres, from pdftotext -bbox.
struct Word {
    // Left and top edges of the word, converted to millimetres.
    double xMm, yMm;
    QString text;
};
// pdftotext -bbox writes HTML whose word elements carry coordinates in points. Each point becomes
// 25.4/72 mm, so 72 pt is 25.4 mm. Only &amp; is unescaped, which covers the expected receipt
// texts.
QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"-?[0-9.]+\" yMax=\"-?[0-9.]+\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72,
                      m.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return words;
}

} // namespace

// Every test opens tills through open(), all pointed at the same shared and export folders. The
// clock and the message handler are installed once for the whole run.
class TestExportWindow : public QObject {
    Q_OBJECT
private:
    // Set as tkmgen for every till and kept for all tests, so a test that leaves files there
    // removes them at its end.
    QTemporaryDir m_shared;
    // Set as tkmposfis: the folder where the POS export file is copied.
    QTemporaryDir m_export;
    QDateTime m_now{QDate(2026, 12, 11), QTime(14, 5, 9)};
    // Text of every message the tills raised; a test clears it before the part it checks.
    QStringList m_asked;
    // Set by the printing tests before open() and cleared afterwards, since the PdfPrinters it
    // points to lives on that test's stack.
    PrinterService* m_printers = nullptr; // lent to the tills opened next

    // A till of the register on the test's shared and export folders.
    std::unique_ptr<TillFixture> open(const QString& registerName,
                                      const std::function<void(const ProgramFolder&)>& prepare = {})
    {
        // The preparation step first sets the shared and export folders and kredino 3, which comes
        // back as "KREDI;3" in the POS file. The test's own callback runs after these, so it can
        // override them, as unreachableSharedFolder does with tkmgen. A till that fails to open
        // stops the whole run.
        auto t = std::make_unique<TillFixture>();
        t->services.printers = m_printers;
        SetupOptions options = TillFixture::defaultOptions();
        options.registerName = registerName;
        options.today = m_now.date();
        const bool opened = t->openTill(options, [this, &prepare](const ProgramFolder& f) {
            const SettingsStore store(f);
            store.setParam(QStringLiteral("tkmgen"), m_shared.path());
            store.setParam(QStringLiteral("tkmposfis"), m_export.path());
            store.setParam(QStringLiteral("kredino"), QStringLiteral("3"));
            if (prepare)
                prepare(f);
        });
        if (!opened)
            qFatal("the till did not open");
        return t;
    }

    // The answer for the save-type form is queued before F2 opens it; choice is the key pressed in
    // that form. The wait covers the exchange the save starts, which finishes later.
    void save(TillFixture& t, Qt::Key choice)
    {
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), choice);
        t.key(Qt::Key_F2);
        QTRY_VERIFY(!t.m_window->exchangeBusy());
    }

private slots:
    void initTestCase()
    {
        // Both lambdas capture this, which lives for the whole run.
        Clock::setSource([this] { return m_now; });
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r.text);
            return true;
        });
    }

    void receiptPrintedToPdf()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("fis.pdf"));
        // The only printer offered is named TM-T20, and its output goes to pdf. The database is
        // set to print on that printer with yazdirma '1'.
        PdfPrinters printers({QStringLiteral("TM-T20")}, pdf);
        m_printers = &printers;
        auto t = open(QStringLiteral("001"), [](const ProgramFolder& f) {
            LocalDb(f.dataDbs()).run(QStringLiteral("Update yazici set yazici1 = ?, yazdirma = '1' Where id ='1'"),
                                     {QStringLiteral("TM-T20")});
        });
        t->scan(QStringLiteral("8690000000277"));
        t->scan(QStringLiteral("8690000000215"));
        save(*t, Qt::Key_F2);
        QCOMPARE(printers.documents(), 1);

        const QList<Word> words = pdfWords(pdf);
        // The printed lines: words on one height, left to right.
        QMap<int, QMap<double, QString>> rows;
        // Rows are keyed by height in half millimetres: yMm 10.1 gives key 20 and 10.3 gives 21.
        // The inner map, keyed by x, keeps each row's words left to right.
        for (const Word& w : words)
            rows[qRound(w.yMm * 2)][w.xMm] = w.text;
        QStringList lines;
        for (const auto& row : std::as_const(rows))
            lines.append(QStringList(row.values()).join(u' '));
        const QString all = lines.join(u'\n');
        for (const char* expected : {"KASAPRO MARKET", "Kasapro Gıda Ltd. Şti.", "TARİH: 11.12.2026 SAAT: 14:5",
                                     "FIS NO: 0001", "Su 1,5 L X1 %20 *12,00", "ARATOP *20,00", "TOPLAM *23,00",
                                     "NAKİT *0,00", "Bizi tercih ettiğiniz için teşekkür ederiz."})
            QVERIFY2(all.contains(QString::fromUtf8(expected)), qPrintable(all));
        // Columns at their millimetres: sol 2, w3 30, w4 12, w6 18.
        auto xOf = [&words](const QString& text) {
            // The first word with exactly that text wins. A missing word gives -1 and fails the
            // position checks.
            for (const Word& w : words)
                if (w.text == text)
                    return w.xMm;
            return -1.0;
        };
        // Each position is allowed 0.6 mm: Su at 2 mm, X1 at 34 mm, *12,00 at 64 mm and ARATOP at
        // 32 mm.
        QVERIFY(qAbs(xOf(QStringLiteral("Su")) - 2) < 0.6);
        QVERIFY(qAbs(xOf(QStringLiteral("X1")) - (2 + 30 + 2)) < 0.6);
        QVERIFY(qAbs(xOf(QStringLiteral("*12,00")) - (2 + 30 + 12 + 18 + 2)) < 0.6);
        QVERIFY(qAbs(xOf(QStringLiteral("ARATOP")) - (2 + 30)) < 0.6);
        // " %" + rate: the word starts after the space.
        QVERIFY(xOf(QStringLiteral("%20")) > 2 + 30 + 12 + 2 && xOf(QStringLiteral("%20")) < 2 + 30 + 12 + 2 + 2);

        // An invoice save (F11) prints nothing.
        t->scan(QStringLiteral("8690000000017"));
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        t->key(Qt::Key_F11);
        QTRY_VERIFY(!t->m_window->exchangeBusy());
        // The invoice save still empties the sale, and the document count stays at one.
        QVERIFY(t->m_window->sale(0)->isEmpty());
        QCOMPARE(printers.documents(), 1);
        t->closeTill();
        // Cleared before printers goes out of scope, so later tills get no pointer to it.
        m_printers = nullptr;
    }

    void missingPrinterStillSaves()
    {
        QTemporaryDir out;
        // The only printer offered is not the TM-T20 that the settings name.
        PdfPrinters printers({QStringLiteral("Başka Yazıcı")}, out.filePath(QStringLiteral("x.pdf")));
        m_printers = &printers;
        auto t = open(QStringLiteral("001"), [](const ProgramFolder& f) {
            LocalDb(f.dataDbs()).run(QStringLiteral("Update yazici set yazici1 = 'TM-T20', yazdirma = '1' Where id ='1'"));
        });
        m_asked.clear();
        t->scan(QStringLiteral("8690000000017"));
        save(*t, Qt::Key_F2);
        // Exactly one message. The save still goes on: the sale empties and today's movement file
        // HR111226.001 is written, but nothing is printed.
        QCOMPARE(m_asked, QStringList{QStringLiteral("Yazıcı Bulunamadı.Ayarlardan Yazıcı Kontrolu Yapıp Tekrar Deneyiniz...")});
        QVERIFY(t->m_window->sale(0)->isEmpty());
        QVERIFY(QFile::exists(t->folder().haraketDir() + QStringLiteral("/HR111226.001")));
        QCOMPARE(printers.documents(), 0);
        t->closeTill();

        // With printing off a save prints nothing and says nothing; Ctrl+T still prints.
        auto quiet = open(QStringLiteral("001"), [](const ProgramFolder& f) {
            // Printing is off here, but the named printer exists, so Ctrl+T can reach it.
            LocalDb(f.dataDbs()).run(QStringLiteral("Update yazici set yazici1 = ?, yazdirma = '0' Where id ='1'"),
                                     {QStringLiteral("Başka Yazıcı")});
        });
        m_asked.clear();
        quiet->scan(QStringLiteral("8690000000017"));
        quiet->key(Qt::Key_T, Qt::ControlModifier);
        // One document from Ctrl+T, added to the same printers object, which printed nothing
        // before.
        QCOMPARE(printers.documents(), 1);
        save(*quiet, Qt::Key_F2);
        QCOMPARE(printers.documents(), 1);
        QVERIFY(m_asked.isEmpty());
        quiet->closeTill();
        m_printers = nullptr;
    }

    void posFileAndItsCopy()
    {
        auto t = open(QStringLiteral("001"));
        t->scan(QStringLiteral("8690000000178"));
        // Quantity 100 is typed into the form that the scan opens. F9 then puts the whole payment
        // on card before the save with F3.
        typeIntoModal(QStringLiteral("miktr"), QStringLiteral("100"), Qt::Key_Return);
        t->key(Qt::Key_F3);
        t->key(Qt::Key_F9); // all by card
        t->key(Qt::Key_Return);
        save(*t, Qt::Key_F3);
        const QByteArray expected("SATIS;17;Zeytinya\xA7\x8D S\x8Dzma 1 L;8690000000178       ;1 ;100.00;0000389.00;\r\n"
                                  "KREDI;3;;;;37400.00;\r\n");
        // The same bytes in the till's own posfis folder and in the export folder. The SATIS line
        // carries code 17, the padded barcode, the quantity and a price of 389.00.
        QCOMPARE(readAll(t->folder().posfisDir() + QStringLiteral("/001")), expected);
        QCOMPARE(readAll(m_export.filePath(QStringLiteral("001"))), expected);

        // Ctrl+1 from either keyboard copies the last file again; the keypad's 1 alone types.
        QFile::remove(m_export.filePath(QStringLiteral("001")));
        t->key(Qt::Key_1, Qt::ControlModifier);
        // Retried, because the copy finishes apart from the key handler.
        QTRY_COMPARE(readAll(m_export.filePath(QStringLiteral("001"))), expected); // copied beside the window
        QTRY_VERIFY(!t->m_window->exchangeBusy()); // the copy has reported back
        QFile::remove(m_export.filePath(QStringLiteral("001")));
        // The keypad's 1 without Ctrl types into the srvadi box. The box is cleared afterwards so
        // the next key starts from empty.
        t->key(Qt::Key_1, Qt::KeypadModifier);
        QVERIFY(!t->m_window->exchangeBusy()); // no copy was even started
        QVERIFY(!QFile::exists(m_export.filePath(QStringLiteral("001"))));
        auto* box = t->m_window->findChild<QLineEdit*>(QStringLiteral("srvadi"));
        QCOMPARE(box->text(), QStringLiteral("1"));
        box->clear();
        t->key(Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
        QTRY_COMPARE(readAll(m_export.filePath(QStringLiteral("001"))), expected);
        // An invoice save (F11) writes no export.
        QFile::remove(t->folder().posfisDir() + QStringLiteral("/001"));
        t->scan(QStringLiteral("8690000000017"));
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        t->key(Qt::Key_F11);
        QVERIFY(!QFile::exists(t->folder().posfisDir() + QStringLiteral("/001")));
        t->closeTill();
    }

    void newStoresOnlyWhileTheSaleIsEmpty()
    {
        // The accounting side puts a new product store and asks register 001 to take it.
        {
            QTemporaryDir source;
            QVERIFY(layOutProgramFolder(source.path()));
            // A laid-out folder with EKM001 at 11 supplies the product and customer stores placed
            // in the shared folder.
            LocalDb(ProgramFolder(source.path()).urunDbs())
                .run(QStringLiteral("Update kasa set brfiyat = 11 Where stkod = 'EKM001'"));
            QFile::copy(ProgramFolder(source.path()).urunDbs(), ProgramFolder(m_shared.path()).urunDbs());
            QFile::copy(ProgramFolder(source.path()).cariDbs(), ProgramFolder(m_shared.path()).cariDbs());
        }
        const QString tkmkon = m_shared.filePath(QStringLiteral("TKMKON.tkm"));
        // Setting KASALAR/001 to 1 in TKMKON.tkm asks register 001 to take the new store; the till
        // sets it back to 0 once taken.
        Ini::writeKey(QStringLiteral("KASALAR"), QStringLiteral("001"), QStringLiteral("1"), tkmkon);

        auto t = open(QStringLiteral("001"), [this](const ProgramFolder&) {
            // Taken at opening, while the sale is empty.
        });
        // The exchange at opening runs apart from the window, and is waited for before the flag is
        // read.
        QTRY_VERIFY(!t->m_window->exchangeBusy());
        QCOMPARE(Ini::readKey(QStringLiteral("KASALAR"), QStringLiteral("001"), tkmkon), QStringLiteral("0"));
        t->scan(QStringLiteral("8690000000017"));
        // 11,00 shows the store taken at opening is in use.
        QCOMPARE(t->m_window->sale(0)->texts().grandTotal, QStringLiteral("11,00"));
        QVERIFY(t->m_window->isEnabled());

        // A request while a sale is open waits until the sale is saved.
        Ini::writeKey(QStringLiteral("KASALAR"), QStringLiteral("001"), QStringLiteral("1"), tkmkon);
        LocalDb(ProgramFolder(m_shared.path()).urunDbs())
            .run(QStringLiteral("Update kasa set brfiyat = 12 Where stkod = 'EKM001'"));
        // Called by name through the meta-object system, so runExchange must stay a slot or
        // invokable.
        QMetaObject::invokeMethod(t->m_window, "runExchange");
        QTRY_VERIFY(!t->m_window->exchangeBusy());
        // The flag stays at 1 while the sale is open, and the new store waits beside the old one
        // as .kasapro-new.
        QCOMPARE(Ini::readKey(QStringLiteral("KASALAR"), QStringLiteral("001"), tkmkon), QStringLiteral("1"));
        // Fetched beside the store during the sale; the sale still sells at the old price.
        QVERIFY(QFile::exists(t->folder().urunDbs() + QStringLiteral(".kasapro-new")));
        t->scan(QStringLiteral("8690000000017"));
        // Two scans at the old price: 2 × 11 = 22,00.
        QCOMPARE(t->m_window->sale(0)->texts().grandTotal, QStringLiteral("22,00"));
        save(*t, Qt::Key_F2);
        QMetaObject::invokeMethod(t->m_window, "runExchange");
        QTRY_VERIFY(!t->m_window->exchangeBusy());
        // After the save the waiting store is put in place and the flag drops to 0, so a fresh
        // scan costs 12,00.
        QCOMPARE(Ini::readKey(QStringLiteral("KASALAR"), QStringLiteral("001"), tkmkon), QStringLiteral("0"));
        t->scan(QStringLiteral("8690000000017"));
        QCOMPARE(t->m_window->sale(0)->texts().grandTotal, QStringLiteral("12,00"));
        t->closeTill();
        // The request file would otherwise stay in the shared folder for the tests that follow.
        QFile::remove(tkmkon);
    }

    void twoRegistersShareOneFolder()
    {
        auto one = open(QStringLiteral("001"));
        auto two = open(QStringLiteral("002"));
        const char* day[] = {"8690000000017", "8690000000277", "8690000000192", "8690000000215"};
        // Four rounds. Each till sells two products per round and saves alternately with F2 and
        // F3, so every till ends with four receipts.
        for (int sale = 0; sale < 4; ++sale) {
            for (TillFixture* t : {one.get(), two.get()}) {
                // Each till is made the active window before its scans, so the keys reach that
                // till.
                t->m_window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(t->m_window));
                t->scan(QString::fromLatin1(day[sale]));
                t->scan(QString::fromLatin1(day[(sale + 1) % 4]));
                save(*t, sale % 2 ? Qt::Key_F3 : Qt::Key_F2);
            }
        }
        for (TillFixture* t : {one.get(), two.get()}) {
            const QString name = MovementFile::fileName(m_now.date(), t == one.get() ? QStringLiteral("001") : QStringLiteral("002"));
            const QByteArray local = readAll(t->folder().haraketDir() + u'/' + name);
            // The shared copy of each register's day file must match its local file byte for byte.
            QCOMPARE(local.count("01-FIS-"), 4);
            QCOMPARE(readAll(m_shared.filePath(name)), local);
        }
        // No temporary copy may be left in the shared folder after the concurrent saves.
        const QStringList left = QDir(m_shared.path()).entryList({QStringLiteral("*.kasapro-tmp")}, QDir::Files);
        QVERIFY(left.isEmpty());
        one->closeTill();
        two->closeTill();
    }

    // Temporary files a killed till left behind are gone once it starts
    // again and sends: in its own folders at once, in the shared and export
    // folders before it copies there.
    void leftoverTemporaryFilesAreRemoved()
    {
        const QString day = MovementFile::fileName(m_now.date(), QStringLiteral("001"));
        QStringList leftovers;
        auto t = open(QStringLiteral("001"), [&](const ProgramFolder& f) {
            // Temporary files, hidden and plain, in the program folder, the movement and posfis
            // folders, and the shared and export folders. They are written empty during
            // preparation, so they already exist when the till starts.
            leftovers = {f.file(QStringLiteral(".param.tkm.kasapro-1a2b")), f.file(QStringLiteral("data.dbs.kasapro-x9")),
                         f.haraketDir() + QStringLiteral("/.") + day + QStringLiteral(".kasapro-3c"),
                         f.haraketDir() + QStringLiteral("/111226.ttr.kasapro-q1"),
                         f.posfisDir() + QStringLiteral("/.001.kasapro-zz"),
                         m_shared.filePath(day + QStringLiteral(".kasapro-u2vig2")),
                         m_shared.filePath(u'.' + day + QStringLiteral(".kasapro-4d")),
                         m_export.filePath(QStringLiteral(".001.kasapro-5e"))};
            for (const QString& path : std::as_const(leftovers))
                writePlain(path, QByteArray());
        });
        t->scan(QStringLiteral("8690000000017"));
        save(*t, Qt::Key_F2);
        // The save sends to the shared folder, and Ctrl+1 copies to the export folder; both copies
        // must have been made before the leftovers are checked.
        t->key(Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(!t->m_window->exchangeBusy());
        QVERIFY(QFile::exists(m_shared.filePath(day)) && QFile::exists(m_export.filePath(QStringLiteral("001"))));
        for (const QString& path : std::as_const(leftovers))
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        t->closeTill();
        // Keeps this day's file out of the shared folder for the next test.
        QFile::remove(m_shared.filePath(day));
    }

    void unreachableSharedFolder()
    {
        auto t = open(QStringLiteral("001"), [](const ProgramFolder& f) {
            // Runs after open() has set tkmgen, so the unreachable path replaces the test's shared
            // folder.
            SettingsStore(f).setParam(QStringLiteral("tkmgen"), QStringLiteral("/yok/TKMGENEL"));
        });
        t->scan(QStringLiteral("8690000000017"));
        save(*t, Qt::Key_F2);
        QVERIFY(t->m_window->isEnabled());
        // The window stays usable and the Label11 label stays empty, while the sale is still
        // recorded locally in HR111226.001.
        QCOMPARE(t->m_window->findChild<QLabel*>(QStringLiteral("Label11"))->text(), QString());
        QVERIFY(QFile::exists(t->folder().haraketDir() + QStringLiteral("/HR111226.001")));
        t->closeTill();
    }
};

// A full QApplication, for the till windows and modal forms.
QTEST_MAIN(TestExportWindow)
#include "test_export_window.moc"
