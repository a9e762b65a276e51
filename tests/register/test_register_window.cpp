// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/localdb.h"
#include "folder_setup.h"
#include "register/register_controller.h"
#include "register/register_settings.h"
#include "register/register_settings_window.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/inifile.h"
#include "shell/message.h"
#include "support/file_contents.h"
#include "support/laid_out_folder.h"
#include "support/modal.h"
#include "support/patient_wait.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Two products beyond the demo's: a 40-character name (sold 3 at 1,50) and a name holding "|".
const QString kLongName = QStringLiteral("Çok Uzun Adlı Deneme Ürünü Paketi 40 Krş");
const QString kBarName = QStringLiteral("Kalem | Silgi Seti");

// What the register receives for that sale (after the pairing), byte for byte.
QStringList saleMessages()
{
    return {QStringLiteral("satis|urunbarkoduyazdir|1|"),
            QStringLiteral("satis|SatisClear|"),
            QStringLiteral("satis|Alt_Mesaj1Barkod|KASA:0010001|"),
            QStringLiteral("satis|Alt_Mesaj2|Teşekkür Ederiz|"),
            QStringLiteral("satis|Alt_Mesaj3|İade İşlemlerinde Bu Fişi Yanınızda Bulundurunuz.|"),
            QStringLiteral("satis|Alt_Mesaj4||"),
            QStringLiteral("satis|Alt_Mesaj5||"),
            QStringLiteral("satis|SatisEkle|9900000000011|Çok Uzun Adlı Deneme Ürün 3X1,50|20|1|0|4,50|0||"),
            QStringLiteral("satis|SatisEkle|9900000000028|Kalem / Silgi Seti|20|1|0|12,00|0||"),
            QStringLiteral("satis|SatisGonder|")};
}

struct Folder {
    bool registerOn = true;
    bool simulator = true;
    QList<std::pair<const char*, const char*>> simulatorKeys;
};

} // namespace

class TestRegisterWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QPointer<SalesWindow> m_window;
    QList<MessageRequest> m_asked;
    bool m_answer = false; // the answer to every question

    std::unique_ptr<QTemporaryDir> makeFolder(const Folder& wanted)
    {
        auto dir = std::make_unique<QTemporaryDir>();
        SetupOptions options;
        options.today = QDate(2026, 12, 11);
        options.registerOn = wanted.registerOn;
        if (wanted.simulator)
            options.programs = {QStringLiteral(KASAKOPRU_BIN)};
        if (!layOutProgramFolder(dir->path(), options))
            return nullptr;
        for (const auto& [key, value] : wanted.simulatorKeys)
            Ini::writeKey(QStringLiteral("kasakopru"), QString::fromLatin1(key), QString::fromLatin1(value),
                          dir->filePath(QStringLiteral("kasakopru.ini")));
        LocalDb db(ProgramFolder(dir->path()).urunDbs());
        const QString insert = QStringLiteral("INSERT INTO kasa VALUES (?,?,?,'ADET',20,?,0,0,0,0,0,0,'','1')");
        db.run(insert, {QStringLiteral("9900000000011"), QStringLiteral("UZN001"), kLongName, 1.5});
        db.run(insert, {QStringLiteral("9900000000028"), QStringLiteral("KLM001"), kBarName, 12.0});
        return dir;
    }

    void openWindow(const Folder& wanted)
    {
        m_dir = makeFolder(wanted);
        QVERIFY(m_dir);
        openWindowAgain();
    }
    // A new window on the same folder, as after a restart.
    void openWindowAgain()
    {
        m_window = new SalesWindow(ProgramFolder(m_dir->path()));
        m_window->resize(1280, 800);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    template <typename T>
    T* find(const char* name) const
    {
        T* w = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    QWidget* panel() const { return find<QWidget>("odemepanel"); }
    QString pairing() const { return find<QLabel>("eslemedurum")->text(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
    void scan(const QString& barcode)
    {
        QLineEdit* box = find<QLineEdit>("srvadi");
        box->setFocus();
        QTest::keyClicks(box, barcode);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The long name three times and the name with "|" once: 16,50.
    void scanSale()
    {
        for (int i = 0; i < 3; ++i)
            scan(QStringLiteral("9900000000011"));
        scan(QStringLiteral("9900000000028"));
        QCOMPARE(m_window->sale(0)->texts().grandTotal, QStringLiteral("16,50"));
    }
    QStringList registerLog() const
    {
        QFile f(m_dir->filePath(QStringLiteral("kasakopru.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        lines.removeAll(QString());
        return lines;
    }
    QString movementFile(const QString& dir) const
    {
        return dir + QStringLiteral("/haraket/HR111226.001");
    }
    bool panelShown() const { return panel()->isVisible(); }
    bool askedWith(const QString& text) const
    {
        for (const MessageRequest& r : m_asked) {
            if (r.text == text)
                return true;
        }
        return false;
    }
    // The texts of the boxes shown so far that contain `part`.
    QStringList askedContaining(const QString& part) const
    {
        QStringList out;
        for (const MessageRequest& r : m_asked) {
            if (r.text.contains(part))
                out.append(r.text);
        }
        return out;
    }
    QString okcFile() const { return m_dir->filePath(QStringLiteral("okcsonfis.tkm")); }
    QString journalFile() const { return m_dir->filePath(QStringLiteral("okcbekleyen.json")); }

private slots:
    void initTestCase()
    {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30)); });
        setMessageHandler([this](const MessageRequest& r) {
            m_asked.append(r);
            return m_answer;
        });
        // Each window ends its simulator; between two settings windows it must stay.
        RegisterController::setBridgeArguments({QStringLiteral("--bekleme"), QStringLiteral("5000")});
    }

    void init()
    {
        m_asked.clear();
        m_answer = false;
        RegisterController::setTimes({50, 60000, 20});
    }

    void cleanup()
    {
        if (m_window) {
            m_window->sale(0)->clear(QString(), QString());
            m_window->close();
            QTRY_VERIFY(!m_window);
        }
    }

    // Pairing in "Pos YazarKasa Ayarları", then a sale paid by card with the
    // keyboard alone, recorded as the record-type dialog records it.
    void pairInSettingsThenSellByCard()
    {
        openWindow(Folder{false, true, {}});
        const QString kopru = m_dir->filePath(QStringLiteral("kopruSetting.ini"));
        Ini::writeKey(QStringLiteral("kopru"), QStringLiteral("bilinmeyen"), QStringLiteral("kalsin"), kopru);
        {
            RegisterSettingsWindow settings(ProgramFolder(m_dir->path()), m_window);
            settings.show();
            QCOMPARE(settings.windowTitle(), QStringLiteral("Pos YazarKasa Ayarları"));
            auto* connectButton = settings.findChild<QPushButton*>(QStringLiteral("baglan"));
            connectButton->click();
            QTRY_COMPARE(connectButton->text(), QStringLiteral("Bağlandı"));
            QTRY_COMPARE(settings.findChild<QListWidget*>(QStringLiteral("departman"))->count(), 3);
            auto* device = settings.findChild<QComboBox*>(QStringLiteral("cihaz"));
            QCOMPARE(device->count(), 2);
            device->setCurrentIndex(0);
            settings.findChild<QCheckBox*>(QStringLiteral("aktif"))->setChecked(true);
            settings.findChild<QCheckBox*>(QStringLiteral("baryaz"))->click(); // stored at once
            QCOMPARE(Ini::readKey(QStringLiteral("kopru"), QStringLiteral("baryaz"), kopru), QStringLiteral("1"));
            settings.findChild<QComboBox*>(QStringLiteral("banka1"))->setCurrentIndex(1);
            settings.findChild<QLineEdit*>(QStringLiteral("banka1tex"))->setText(QStringLiteral("Garanti"));
            settings.findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
            QVERIFY(!settings.isVisible());
        }
        const RegisterSettings saved = RegisterSettings::read(kopru);
        QCOMPARE(saved.aktif, QStringLiteral("1"));
        QCOMPARE(saved.cihaz, QStringLiteral("1001-Yazarkasa A"));
        QCOMPARE(saved.bankName[0], QStringLiteral("Garanti Bankası"));
        QCOMPARE(saved.bankIndex[0], QStringLiteral("1"));
        QCOMPARE(saved.bankIndex[1], QStringLiteral("-1")); // none chosen
        QCOMPARE(saved.bankCaption[0], QStringLiteral("Garanti"));
        QCOMPARE(Ini::readKey(QStringLiteral("kopru"), QStringLiteral("bilinmeyen"), kopru), QStringLiteral("kalsin"));
        {
            // Pairing the saved device from the window.
            RegisterSettingsWindow settings(ProgramFolder(m_dir->path()), m_window);
            settings.show();
            auto* connectButton = settings.findChild<QPushButton*>(QStringLiteral("baglan"));
            connectButton->click();
            QTRY_COMPARE(connectButton->text(), QStringLiteral("Bağlandı"));
            QTRY_COMPARE(settings.findChild<QListWidget*>(QStringLiteral("departman"))->count(), 3);
            QCOMPARE(settings.findChild<QComboBox*>(QStringLiteral("banka1"))->currentIndex(), 1);
            auto* pairButton = settings.findChild<QPushButton*>(QStringLiteral("eslestir"));
            pairButton->click();
            QTRY_COMPARE(pairButton->text(), QStringLiteral("Pos Eşleme Yapıldı"));
            settings.reject();
        }

        // Ctrl+X connects the sales window: disabled until the register pairs.
        key(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!m_window->isEnabled());
        // The label may still show the pairing made in the settings window:
        // the window itself says when this connection has paired.
        QTRY_VERIFY(m_window->isEnabled());
        QCOMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        QTRY_COMPARE(QApplication::focusWidget(), find<QLineEdit>("srvadi"));
        const QSize size = m_window->size();

        scanSale();
        key(Qt::Key_F9); // the card share, as the dialog save below has it
        key(Qt::Key_F2);
        QVERIFY(panelShown());
        QCOMPARE(m_window->size(), size);
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("ecrnakittext"));
        // What is expected next, and the sale's total, from the moment the panel opens.
        QCOMPARE(find<QLabel>("ecrbaslikmesaj")->text(), RegisterBanner::send());
        QCOMPARE(find<QLineEdit>("ecrfistop")->text(), m_window->sale(0)->texts().grandTotal);
        QVERIFY(find<QPushButton>("banka1")->isVisible());
        QCOMPARE(find<QPushButton>("banka1")->text(), QStringLiteral("Garanti [F5]"));
        QCOMPARE(find<QLabel>("kredi1Etiket")->text(), QStringLiteral("Garanti:"));
        QCOMPARE(find<QLineEdit>("ecrkredi1tex")->accessibleName(), QStringLiteral("Garanti:"));
        QVERIFY(!find<QPushButton>("banka2")->isVisible()); // no caption: no button
        // F5 before the register confirmed the lines: held, then sent.
        key(Qt::Key_F5);
        QCOMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("Kredili Ödeme"));
        key(Qt::Key_F3);
        QVERIFY(!find<QPushButton>("posSatis")->isEnabled());
        QTRY_VERIFY(!panelShown());
        QCOMPARE(registerLog(), QStringList{QStringLiteral("esleme|1001|")} + QStringList{QStringLiteral("esleme|1001|")}
                                    + saleMessages() + QStringList{QStringLiteral("Kredi|1|1|16,50|1|")});
        QVERIFY(m_window->sale(0)->isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), find<QLineEdit>("srvadi"));
        QCOMPARE(find<QLineEdit>("fisno")->text(), QStringLiteral("0002"));
        QVERIFY(m_asked.isEmpty());
        const QByteArray block = readAll(movementFile(m_dir->path()));
        const QByteArray posFile = readAll(m_dir->filePath(QStringLiteral("posfis/001")));
        QVERIFY(!block.isEmpty());
        // Paid on the register: it can never be sent again.
        QVERIFY(!QFile::exists(okcFile()));
        // The register's own split goes to our takings file: the card through bank 1.
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("haraket/OKC111226.001"))),
                 QByteArray("0001;0,00;16,50;0,00;0,00\r\n"));
        m_window->close();
        QTRY_VERIFY(!m_window);

        // The same sale through the record-type dialog: card share, then "Kredi Kartı".
        openWindow(Folder{false, false, {}});
        scanSale();
        key(Qt::Key_F9);
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F3);
        key(Qt::Key_F2);
        QTRY_VERIFY(m_window->sale(0)->isEmpty());
        QCOMPARE(readAll(movementFile(m_dir->path())), block);
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("posfis/001"))), posFile);
    }

    // With giderp "1" F12 sends the return at once; F8 pays it back and the
    // return is recorded as the record-type dialog records it.
    void returnThroughTheRegister()
    {
        openWindow(Folder{});
        const QString kopru = m_dir->filePath(QStringLiteral("kopruSetting.ini"));
        QVERIFY(RegisterSettings::writeKey(kopru, QStringLiteral("giderp"), QStringLiteral("1")));
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F8); // the cash share, as the dialog save below has it
        key(Qt::Key_F12);
        QVERIFY(panelShown());
        // The hidden "Nakit [F2]" does nothing in the return panel.
        key(Qt::Key_F2);
        QVERIFY(!QFile::exists(movementFile(m_dir->path())));
        QVERIFY(panelShown());
        QVERIFY(find<QPushButton>("iade")->isVisible());
        QVERIFY(!find<QPushButton>("banka1")->isVisible());
        QVERIFY(!find<QPushButton>("nakitKaydet")->isVisible());
        QVERIFY(!find<QLineEdit>("ecrkredi1tex")->isVisible());
        QTRY_COMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("İade Bekleniyor..."));
        key(Qt::Key_F8);
        QTRY_VERIFY(!panelShown());
        QCOMPARE(registerLog().mid(1), saleMessages() + QStringList{QStringLiteral("DigerOdeme|8|16,50|Ürünler İade Alındı|")});
        QVERIFY(m_window->sale(0)->isEmpty());
        const QByteArray block = readAll(movementFile(m_dir->path()));
        QVERIFY(block.startsWith("01-SIA-"));
        m_window->close();
        QTRY_VERIFY(!m_window);

        // The same return through the dialog, its cash share filled first.
        openWindow(Folder{false, false, {}});
        scanSale();
        key(Qt::Key_F8);
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F4);
        key(Qt::Key_F12);
        QTRY_VERIFY(m_window->sale(0)->isEmpty());
        QCOMPARE(readAll(movementFile(m_dir->path())), block);
    }

    // Cash on F4 once the lines are confirmed; the payment list shows it.
    void sellForCash()
    {
        openWindow(Folder{});
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        QTRY_COMPARE(find<QLineEdit>("ecrnakittext")->text(), QStringLiteral("16,50"));
        QTRY_COMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("Ödeme Bekleniyor..."));
        QCOMPARE(find<QLineEdit>("ecrfistop")->text(), QStringLiteral("16,50"));
        // Only digits and one comma go into an amount field.
        QLineEdit* cash = find<QLineEdit>("ecrnakittext");
        cash->selectAll();
        QTest::keyClicks(cash, QStringLiteral("2a0,,5"));
        QCOMPARE(cash->text(), QStringLiteral("20,5"));
        // Up and Down go round the amount fields.
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("ecrkredi1tex"));
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("ecrkredi3tex"));
        key(Qt::Key_F4);
        QTRY_VERIFY(!panelShown());
        QCOMPARE(registerLog().last(), QStringLiteral("Nakit|20,5|"));
        QVERIFY(m_window->sale(0)->isEmpty());
        // The change of the cash the register took, where the cashier looks.
        QCOMPARE(find<QLabel>("bildirim")->text(), QStringLiteral("Son satış: toplam 16,50 / ödenen 20,50 / para üstü 4,00"));
        QVERIFY(QFile::exists(movementFile(m_dir->path())));
    }

    // Esc sends "fisiptal|" and keeps the sale; "İptal (Esc)" also forgets the last receipt.
    void cancel_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("Esc") << false;
        QTest::newRow("İptal (Esc)") << true;
    }
    void cancel()
    {
        QFETCH(bool, button);
        openWindow(Folder{});
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        QTRY_COMPARE(find<QLineEdit>("ecrfistop")->text(), QStringLiteral("16,50"));
        scan(QStringLiteral("8690000000017")); // the sale on the register takes no new line
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        if (button)
            find<QPushButton>("fisIptal")->click();
        else
            key(Qt::Key_Escape);
        QVERIFY(!panelShown());
        QTRY_COMPARE(registerLog().last(), QStringLiteral("fisiptal|"));
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        QVERIFY(!QFile::exists(okcFile())); // a cancelled receipt is never sent again
        QVERIFY(!QFile::exists(movementFile(m_dir->path())));
        // The next F2 opens the panel again with "Pos Satış [F3]" usable.
        key(Qt::Key_F2);
        QVERIFY(panelShown());
        QVERIFY(find<QPushButton>("posSatis")->isEnabled());
        key(Qt::Key_Escape);
    }

    // "Nakit [F2]" records through the record-type dialog; the resent
    // receipt is then paid in cash by itself and recorded nowhere.
    void resendLastReceipt()
    {
        openWindow(Folder{});
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F2);
        QVERIFY(panelShown());
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_F2);
        key(Qt::Key_F2);
        QTRY_VERIFY(m_window->sale(0)->isEmpty());
        QVERIFY(!panelShown());
        const QByteArray recorded = readAll(movementFile(m_dir->path()));
        QVERIFY(!recorded.isEmpty());
        const QString okc = m_dir->filePath(QStringLiteral("okcsonfis.tkm"));
        QCOMPARE(LastRegisterReceipt(okc).paymentKind(), QStringLiteral("nakit"));
        QCOMPARE(registerLog(), QStringList{QStringLiteral("esleme|1001|")}); // nothing went to the register

        // Asked first, naming the receipt and its total; "HAYIR" sends nothing.
        find<QPushButton>("yazarkasasonfis")->click();
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().buttons, MsgButtons::YesNo);
        QVERIFY(m_asked.first().text.contains(QStringLiteral("KASA:0010001")));
        QVERIFY(m_asked.first().text.contains(QStringLiteral("16,50")));
        QTest::qWait(200);
        QCOMPARE(registerLog(), QStringList{QStringLiteral("esleme|1001|")});
        m_answer = true;
        find<QPushButton>("yazarkasasonfis")->click();
        QTRY_VERIFY(!QFile::exists(okc));
        QStringList expected = saleMessages();
        expected.prepend(QStringLiteral("esleme|1001|"));
        expected.append(QStringLiteral("Nakit|16,50|"));
        QCOMPARE(registerLog(), expected);
        QCOMPARE(readAll(movementFile(m_dir->path())), recorded);
        QVERIFY(!panelShown());
        QCOMPARE(m_asked.size(), 2);
        // Paid on the register, it is never sent again.
        find<QPushButton>("yazarkasasonfis")->click();
        QCOMPARE(m_asked.size(), 3);
        QCOMPARE(m_asked.last().text, QStringLiteral("Yazarkasaya tekrar gönderilecek fiş yok."));
    }

    // An "opened" that never comes, or a register that never answers: the
    // window is disabled and enabled again after the unlock time, unpaired.
    void unlockWithoutAnswer_data()
    {
        QTest::addColumn<bool>("simulator");
        QTest::newRow("no bridge program") << false;
        QTest::newRow("silent register") << true;
    }
    void unlockWithoutAnswer()
    {
        QFETCH(bool, simulator);
        RegisterController::setTimes({50, 400, 20});
        openWindow(Folder{true, simulator, {{"sessiz", "1"}}});
        QTRY_VERIFY(!m_window->isEnabled());
        // A scan while the window waits for the register is held, not lost;
        // a command key is not.
        QTest::keyClicks(m_window, QStringLiteral("8690000000017"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTest::keyClick(m_window, Qt::Key_F2);
        QTRY_VERIFY(m_window->isEnabled());
        QTRY_COMPARE(m_window->sale(0)->rowCount(), 1);
        QCOMPARE(m_window->sale(0)->cell(0, ColBarcode), QStringLiteral("8690000000017"));
        QVERIFY(!QApplication::activeModalWidget());
        m_window->sale(0)->clear(QString(), QString());
        // The header says why F2 now records without the register.
        QCOMPARE(pairing(), QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        if (simulator)
            QTRY_COMPARE(registerLog(), QStringList{QStringLiteral("esleme|1001|")}); // logged when the simulator gets to it
        // Unpaired, F2 goes to the record-type dialog.
        scanSale();
        typeIntoModal(QStringLiteral("fiskaydettipiform"), QString(), Qt::Key_Escape);
        key(Qt::Key_F2);
        QVERIFY(!panelShown());
    }

    // A lost register: said in the header's pairing status, never in a box
    // over the sale rows, and the window usable at once; trying again does
    // not pile anything up.
    void lostRegister()
    {
        openWindow(Folder{true, true, {{"kayipcihaz", "1"}}});
        QTRY_COMPARE(pairing(), QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        QVERIFY(m_window->isEnabled());
        key(Qt::Key_X, Qt::ControlModifier);
        QTRY_VERIFY(m_window->isEnabled());
        QTest::qWait(200);
        QCOMPARE(pairing(), QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        QVERIFY(m_asked.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // An unfinished receipt: the panel waits for its payments to be
    // cancelled; cancelling the last one cancels the receipt.
    void unfinishedReceipt()
    {
        openWindow(Folder{true, true, {{"bekleyenfis", "1"}}});
        QTRY_VERIFY(panelShown());
        QVERIFY(!find<QPushButton>("nakitKaydet")->isVisible());
        QVERIFY(!find<QLineEdit>("ecrnakittext")->isVisible());
        auto* payments = find<QTreeWidget>("ListView1");
        QTRY_COMPARE(payments->topLevelItemCount(), 1);
        QCOMPARE(payments->topLevelItem(0)->text(2), QStringLiteral("10,00"));
        QCOMPARE(QApplication::focusWidget(), payments);
        // The receipt's state came after it: the banner is still the unfinished receipt's,
        // and neither a payment nor cancelling the whole receipt is offered.
        QTRY_COMPARE(find<QLineEdit>("ecrfistop")->text(), QStringLiteral("25,00"));
        QCOMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("Ödemelerin İptal Edilmesi Bekleniyor..."));
        QVERIFY(!find<QPushButton>("posNakit")->isVisible());
        QVERIFY(!find<QPushButton>("fisIptal")->isEnabled());
        key(Qt::Key_F4);
        key(Qt::Key_Escape);
        QVERIFY(panelShown());
        find<QPushButton>("odemeIptal")->click();
        QTRY_VERIFY(!panelShown());
        QTRY_COMPARE(registerLog().mid(1), (QStringList{QStringLiteral("Odemeiptal|1|"), QStringLiteral("fisiptal|")}));
        QVERIFY(m_window->isEnabled());
    }

    // The bridge process dies while a payment goes out: the cashier is told,
    // the header says not paired, "Nakit [F2]" cannot record the sale on the
    // side, and Ctrl+X connects again from the open panel.
    void bridgeDiesMidSale()
    {
        openWindow(Folder{true, true, {{"cokme", "Nakit"}}});
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        QTRY_COMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("Ödeme Bekleniyor..."));
        key(Qt::Key_F4);
        QTRY_COMPARE(pairing(), QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        QVERIFY(m_asked.isEmpty()); // no box over the sale
        QVERIFY(panelShown());
        QVERIFY(find<QLabel>("ecrbaslikmesaj")->text() != QStringLiteral("Nakit Ödeme"));
        key(Qt::Key_F2);
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.last().text.contains(QStringLiteral("İptal (Esc)")));
        QVERIFY(!QFile::exists(movementFile(m_dir->path())));
        key(Qt::Key_X, Qt::ControlModifier);
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        QVERIFY(panelShown());
        key(Qt::Key_Escape);
        QVERIFY(!panelShown());
        QTRY_COMPARE(registerLog().last(), QStringLiteral("fisiptal|"));
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        QVERIFY(!QFile::exists(journalFile()));
        QVERIFY(!QFile::exists(movementFile(m_dir->path())));
    }

    // The register reports the payment only after a lost link: the sale that
    // was sent is recorded, and nothing may be scanned onto it meanwhile.
    void paymentReportedAfterALostLink()
    {
        openWindow(Folder{true, true, {{"gecodeme", "700"}}});
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        QTRY_COMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("Ödeme Bekleniyor..."));
        QLineEdit* cash = find<QLineEdit>("ecrnakittext");
        cash->selectAll();
        QTest::keyClicks(cash, QStringLiteral("20"));
        key(Qt::Key_F4);
        QTRY_VERIFY(!panelShown()); // the lost link closed it
        QCOMPARE(pairing(), QStringLiteral("Yazarkasa Bağlantısı Yok (Ctrl+X)"));
        QVERIFY(m_asked.isEmpty()); // said in the header, no box over the sale
        scan(QStringLiteral("8690000000017"));
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        QCOMPARE(askedContaining(QStringLiteral("KASA:0010001")).size(), 1);
        QTRY_VERIFY(QFile::exists(movementFile(m_dir->path())));
        const QByteArray block = readAll(movementFile(m_dir->path()));
        QVERIFY(block.contains("03-TOP-16,50"));
        QVERIFY(block.contains("04-NAK-0,00"));
        QVERIFY(m_window->sale(0)->isEmpty());
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("haraket/OKC111226.001"))),
                 QByteArray("0001;16,50;0,00;0,00;0,00\r\n"));
        QVERIFY(!QFile::exists(journalFile()));
    }

    // A sale on the register when the till went down comes back at the next
    // start; the cashier is told and can cancel it there.
    void saleOnTheRegisterSurvivesARestart()
    {
        openWindow(Folder{});
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        scanSale();
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        QTRY_VERIFY(registerLog().contains(QStringLiteral("satis|SatisGonder|"))); // the register holds it
        QVERIFY(QFile::exists(journalFile()));
        delete m_window.data(); // as a power cut: no closing, no question
        QVERIFY(!m_window);
        openWindowAgain();
        QTRY_COMPARE(askedContaining(QStringLiteral("ödenmeden kalmıştı")).size(), 1);
        QVERIFY(askedContaining(QStringLiteral("ödenmeden kalmıştı")).first().contains(QStringLiteral("16,50")));
        QCOMPARE(m_window->sale(0)->rowCount(), 2);
        QCOMPARE(m_window->sale(0)->texts().grandTotal, QStringLiteral("16,50"));
        QTRY_COMPARE(pairing(), QStringLiteral("Pos Eşleme Yapıldı"));
        key(Qt::Key_F2);
        QVERIFY(panelShown());
        QVERIFY(!find<QPushButton>("posSatis")->isEnabled()); // it is on the register already
        // The register names it as the receipt it holds: it shows its total and can be paid or cancelled.
        QTRY_COMPARE(find<QLabel>("ecrbaslikmesaj")->text(), QStringLiteral("Ödeme Bekleniyor..."));
        QCOMPARE(find<QLineEdit>("ecrfistop")->text(), QStringLiteral("16,50"));
        QVERIFY(find<QPushButton>("posNakit")->isVisible());
        key(Qt::Key_Escape);
        QVERIFY(!panelShown());
        QVERIFY(!QFile::exists(journalFile()));
        QTRY_COMPARE(registerLog().last(), QStringLiteral("fisiptal|"));
    }

    // "Kaydet" without "Bağlan": the register never listed its banks, and the
    // stored positions stay.
    void savingWithoutConnectingKeepsTheBanks()
    {
        openWindow(Folder{});
        const QString kopru = m_dir->filePath(QStringLiteral("kopruSetting.ini"));
        const RegisterSettings before = RegisterSettings::read(kopru);
        QVERIFY(before.bankIndex[1] != QStringLiteral("-1"));
        {
            RegisterSettingsWindow settings(ProgramFolder(m_dir->path()), m_window);
            settings.show();
            settings.findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
        }
        const RegisterSettings after = RegisterSettings::read(kopru);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(after.bankIndex[k], before.bankIndex[k]);
            QCOMPARE(after.bankName[k], before.bankName[k]);
        }
    }

    // The menu entry opens the settings window modally.
    void settingsFromTheMenu()
    {
        openWindow(Folder{false, false, {}});
        QAction* entry = nullptr;
        for (QAction* a : m_window->menuBar()->actions().first()->menu()->actions()) {
            if (a->text() == QStringLiteral("Pos Yazarkasa Ayarları"))
                entry = a;
        }
        QVERIFY(entry);
        QString title;
        whenModal(QStringLiteral("yazarkasaayar"), [&title](QWidget* modal) {
            title = modal->windowTitle();
            modal->close();
        });
        entry->trigger();
        QCOMPARE(title, QStringLiteral("Pos YazarKasa Ayarları"));
    }
};

QTEST_MAIN(TestRegisterWindow)
#include "test_register_window.moc"
