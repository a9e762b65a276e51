// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_window.h"

#include "config/autostart.h"
#include "config/colour_box.h"
#include "config/number_fields.h"
#include "config/settings_events.h"
#include "config/setting_text.h"
#include "shell/host_connection.h"
#include "shell/line_edit_helpers.h"
#include "shell/message.h"
#include "ui_settings_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QFontDatabase>
#include <QGridLayout>
#include <QPrinterInfo>
#include <QTimer>

namespace {

// Point sizes offered in each of the four size lists. A stored size that is not among them is
// appended by selectOrAdd instead of being lost.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Shows `text` in a fixed list; a stored value the list lacks is added, so
// saving never changes a setting the cashier did not touch.
void selectOrAdd(QComboBox* list, const QString& text)
{
    // MatchFixedString together with MatchCaseSensitive asks for an exact, case-sensitive match.
    // So a stored "arial" does not select a listed "Arial"; it is appended as its own entry.
    int i = list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Empty text that is not found leaves i at -1, so setCurrentIndex(-1) clears the selection
    // rather than adding an empty entry.
    if (i < 0 && !text.isEmpty()) {
        list->addItem(text);
        i = list->count() - 1;
    }
    list->setCurrentIndex(i);
    // An editable list also gets the exact text into its edit field, so the shown text is the
    // stored one even where the index alone would not show it.
    if (list->isEditable())
        list->setCurrentText(text);
}

} // namespace

namespace {

// Turns a label caption into a plain name: every '&' mnemonic marker is dropped, then one trailing
// colon, then surrounding blanks. For example "&Printer: " becomes "Printer: ", then "Printer",
// because trimming happens only after the colon test.
QString captionOf(const QLabel* label)
{
    QString text = label->text();
    text.remove(u'&');
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

} // namespace

// Must run after setupUi, because it reads label texts and buddies and moves the items of the
// receipt font grid.
void SettingsWindow::nameInputsForReaders()
{
    // A list is named by its caption, not by the value it shows.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Only lists whose buddy label exists and that have no accessible name yet are named, so a
        // name set in the form is kept.
        if (auto* list = qobject_cast<QComboBox*>(label->buddy()); list && list->accessibleName().isEmpty())
            list->setAccessibleName(captionOf(label));
    }
    // Captions that repeat say which setting they belong to.
    const std::pair<QWidget*, QString> named[] = {
        {m_ui->b1, captionOf(m_ui->ornek1) + QStringLiteral(" Kalın (Bold)")},
        {m_ui->b2, captionOf(m_ui->ornek2) + QStringLiteral(" Kalın (Bold)")},
        {m_ui->b3, captionOf(m_ui->ornek3) + QStringLiteral(" Kalın (Bold)")},
        {m_ui->renk1, captionOf(m_ui->et_yzrnk) + QStringLiteral(" Seç")},
        {m_ui->renk2, captionOf(m_ui->et_renkl) + QStringLiteral(" Seç")},
        {m_ui->renk3, captionOf(m_ui->et_renkl1) + QStringLiteral(" Seç")},
        {m_ui->klasor1, captionOf(m_ui->et_tkmgen) + QStringLiteral(" Seç")},
        {m_ui->klasor2, captionOf(m_ui->et_tkmposfis) + QStringLiteral(" Seç")},
        {m_ui->pass, QStringLiteral("ETA SQL Sunucusu Şifresi")},
        {m_ui->lgpass, QStringLiteral("Program Parametreleri Login Şifresi")},
    };
    // The tooltip repeats the accessible name, so sighted users see the same wording a screen
    // reader speaks.
    for (const auto& [widget, name] : named) {
        widget->setAccessibleName(name);
        widget->setToolTip(name);
    }
    // The receipt font rows get a caption line above their columns.
    auto* grid = qobject_cast<QGridLayout*>(m_ui->stilCerceve->layout());
    // Without a grid layout the font frame keeps its form layout and gets no header row.
    if (!grid)
        return;
    // Every item is taken out first and put back afterwards. Moving items one by one inside the
    // live grid could land an item on a cell that has not been emptied yet.
    QList<std::pair<QLayoutItem*, QRect>> items;
    while (grid->count() > 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        // The position must be read before takeAt(0), because after the take, index 0 names the
        // next item.
        grid->getItemPosition(0, &row, &column, &rows, &columns);
        // The rectangle only carries the cell: x is the column, y the row, width the column span
        // and height the row span.
        items.append({grid->takeAt(0), QRect(column, row, columns, rows)});
    }
    for (const auto& [item, at] : items)
        grid->addItem(item, at.y() + 1, at.x(), at.height(), at.width());
    static const char* const headers[] = {"Yazı Tipi", "Boyut", "Kalın"};
    // The three headers sit above grid columns 1 to 3; column 0 of the header row stays empty.
    for (int column = 0; column < 3; ++column) {
        auto* header = new QLabel(QString::fromUtf8(headers[column]), m_ui->stilCerceve);
        header->setObjectName(QStringLiteral("stilBaslik%1").arg(column + 1));
        QFont f = header->font();
        f.setBold(true);
        header->setFont(f);
        grid->addWidget(header, 0, column + 1);
    }
}

// m_store is built from m_folder in the initializer list. That is sound only because m_folder is
// declared before m_store in the class.
SettingsWindow::SettingsWindow(ProgramFolder folder, HostConnection* host, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SettingsWindow>()), m_folder(std::move(folder)), m_store(m_folder),
      m_host(host)
{
    // Must come first: every later step reaches the form's widgets through m_ui.
    m_ui->setupUi(this);
    // Only a title bar and a close button, so the window offers no minimize, maximize or
    // context-help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont heading = m_ui->baslik->font();
    // The heading is four points larger than the form's font and bold, whatever size the form
    // gives it.
    heading.setPointSize(heading.pointSize() + 4);
    heading.setBold(true);
    m_ui->baslik->setFont(heading);

    // Zero-padded to three digits, so 7 becomes "007" and the list runs "001" to "020".
    for (int i = 1; i <= 20; ++i)
        m_ui->kasasec->addItem(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    m_ui->fytno->addItems({QStringLiteral("Genel"), QStringLiteral("Fiyat1"), QStringLiteral("Fiyat2"),
                           QStringLiteral("Fiyat3"), QStringLiteral("Fiyat4"), QStringLiteral("Fiyat5")});
    m_ui->stl->addItems({QStringLiteral("Normal"), QStringLiteral("Kalın")});
    // sz (the list-font size) and the three receipt size lists get the same point sizes.
    for (QComboBox* sizes : {m_ui->sz1, m_ui->sz2, m_ui->sz3, m_ui->sz}) {
        for (int s : kSizes)
            sizes->addItem(QString::number(s));
    }
    // Runs before the stores load, so every accessible name comes from a caption and not from a
    // loaded value.
    nameInputsForReaders();
    attachKeyFilter(m_ui->kdv, KeyFilter::DigitsOnly);
    attachKeyFilter(m_ui->Text6, KeyFilter::DigitsOnly);
    attachKeyFilter(m_ui->Text13, KeyFilter::DigitsAndDot);

    // Opening, in order: font lists, printers, the stores, the host lists.
    fillFontLists();
    fillPrinterList();
    loadStores();
    requestHostLists();

    // The sample connections are made after loading, so loading does not redraw each sample once
    // per field. loadStores calls showSample itself instead.
    for (int style = 1; style <= 3; ++style) {
        connect(fontList(style), &QComboBox::currentTextChanged, this, [this, style] { showSample(style); });
        connect(sizeList(style), &QComboBox::currentTextChanged, this, [this, style] { showSample(style); });
    }
    connect(m_ui->b1, &QCheckBox::toggled, this, [this] { showSample(1); });
    connect(m_ui->b2, &QCheckBox::toggled, this, [this] { showSample(2); });
    connect(m_ui->b3, &QCheckBox::toggled, this, [this] { showSample(3); });
    // A toggle refills all four font lists; each list keeps the family it showed.
    connect(m_ui->Check2, &QCheckBox::toggled, this, &SettingsWindow::fillFontLists);
    // This connection only follows later clicks; loadStores already set the instance field's
    // enabled state from the stored flag.
    connect(m_ui->Check1, &QCheckBox::toggled, m_ui->instance, &QWidget::setEnabled);
    connect(m_ui->renk1, &QPushButton::clicked, this, [this] { ColourBox::choose(m_ui->yzrnk, this); });
    connect(m_ui->renk2, &QPushButton::clicked, this, [this] { ColourBox::choose(m_ui->renkl, this); });
    connect(m_ui->renk3, &QPushButton::clicked, this, [this] { ColourBox::choose(m_ui->renkl1, this); });
    connect(m_ui->klasor1, &QPushButton::clicked, this, [this] { chooseFolder(m_ui->tkmgen); });
    connect(m_ui->klasor2, &QPushButton::clicked, this, [this] { chooseFolder(m_ui->tkmposfis); });
    // Written at once, whether the window is then saved or not.
    connect(m_ui->Check5, &QCheckBox::clicked, this, [this](bool on) { m_store.setIadeOn(on); });
    // Save goes through saveAndClose, which checks the number fields before anything is written.
    connect(m_ui->kaydet, &QPushButton::clicked, this, &SettingsWindow::saveAndClose);
    // Creates m_numberFields, which saveAndClose uses; this happens in the constructor, before any
    // click can reach it.
    watchNumberFields();
    connect(m_ui->iptal, &QPushButton::clicked, this, &QDialog::reject);
}

SettingsWindow::~SettingsWindow() = default;

QComboBox* SettingsWindow::fontList(int style) const
{
    // 1 gives yz1 and 2 gives yz2; any other value gives yz3.
    return style == 1 ? m_ui->yz1 : style == 2 ? m_ui->yz2 : m_ui->yz3;
}

QComboBox* SettingsWindow::sizeList(int style) const
{
    return style == 1 ? m_ui->sz1 : style == 2 ? m_ui->sz2 : m_ui->sz3;
}

// Refills all four font lists and keeps each list's shown family.
void SettingsWindow::fillFontLists()
{
    // Printing goes through the same font database as the screen here, so
    // "Yazıcı Fontları" offers the same families.
    const QStringList families = QFontDatabase::families();
    for (QComboBox* list : {m_ui->yz1, m_ui->yz2, m_ui->yz3, m_ui->fnt}) {
        const QString shown = list->currentText();
        // The blocker stops currentTextChanged from firing showSample while the list is cleared
        // and refilled.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const QString& f : families) {
            if (!f.isEmpty())
                list->addItem(f);
        }
        // When nothing was shown before, Qt makes the first added family current in a non-editable
        // list. Otherwise the old family is reselected, or appended if it is no longer installed.
        if (!shown.isEmpty())
            selectOrAdd(list, shown);
    }
}

void SettingsWindow::fillPrinterList()
{
    // This runs once from the constructor, so appending without clearing gives no duplicates.
    m_ui->yazici->addItems(QPrinterInfo::availablePrinterNames());
    // A name ending in ".pdf" prints into that file in the program folder.
    m_ui->yazici->addItem(QStringLiteral("fis.pdf"));
}

void SettingsWindow::loadStores()
{
    WorkstationSettings& w = m_workstation;
    QStringList unread;
    // Names of settings that could not be read collect in unread. Those fields keep their defaults
    // while the rest load.
    m_store.read(w, {}, &unread);
    m_store.read(m_receipt, {}, &unread);
    m_store.read(m_params);
    if (!unread.isEmpty()) {
        // Said once the window is up; the fields stay as they were and the rest loads.
        QTimer::singleShot(0, this, [unread] {
            showMessage(QStringLiteral("Okunamayan ayarlar:\n") + unread.join(u'\n'), MsgTitle::Dikkat,
                        MsgIcon::Warning, MsgButtons::Ok);
        });
    }

    // save walks the same table, so every field filled here is written back from its widget.
    const Fields table = fields();
    for (const LineField& f : table.lines)
        f.box->setText(*f.value);
    for (const CounterField& f : table.counters)
        f.box->setText(nineDigits(*f.value));
    for (const FlagField& f : table.flags)
        f.box->setChecked(isOn(*f.value));
    for (const ListField& f : table.lists)
        selectOrAdd(f.list, *f.value);

    // Shows the start of a long server name rather than its end.
    m_ui->srvadi->setCursorPosition(0);
    // The named instance is shown but saved by no table of this window.
    m_ui->Check1->setChecked(isOn(w.inskullan));
    m_ui->instance->setText(w.insname);
    m_ui->instance->setEnabled(isOn(w.inskullan));
    m_ui->kdv->setText(QStringLiteral("18")); // always opens at 18; saved, never loaded
    // Index 1 stands for bold. save writes the index back as a number, so "1" round-trips.
    m_ui->stl->setCurrentIndex(isOn(w.bold) ? 1 : 0);
    const ListColors colours = parseListColors(w.listrenk);
    // Each list colour is shown only when parsing found it; otherwise the box keeps what the form
    // gave it.
    if (colours.background)
        ColourBox::show(m_ui->renkl, *colours.background);
    if (colours.selection)
        ColourBox::show(m_ui->renkl1, *colours.selection);
    ColourBox::showText(m_ui->yzrnk, w.yzrenk);

    const ReceiptLayoutSettings& r = m_receipt;
    const QString styles[] = {r.baslikBilgi, r.fisBilgi, r.urunBilgi};
    QCheckBox* bolds[] = {m_ui->b1, m_ui->b2, m_ui->b3};
    for (int style = 1; style <= 3; ++style) {
        // Defaults of empty name, size 0 and not bold mean a style text lacking a part leaves that
        // list as it is. The bold box, however, is always set, to unchecked when bold is absent.
        FontStyle f{QString(), 0, false};
        applyStyleText(styles[style - 1], f);
        if (!f.name.isEmpty())
            selectOrAdd(fontList(style), f.name);
        if (f.size > 0)
            selectOrAdd(sizeList(style), QString::number(f.size));
        bolds[style - 1]->setChecked(f.bold);
        // Needed here because the sample connections do not exist yet while loading.
        showSample(style);
    }
    m_ui->Text3->setPlainText(r.ust);
    m_ui->Text4->setPlainText(r.alt);
    // The scale settings come from param.tkm and are kept apart from the three tables above.
    showScaleSettings();
}

// Each entry holds a pointer into m_workstation, m_receipt or m_params. The table is rebuilt on
// each call and stays valid only while the window lives.
SettingsWindow::Fields SettingsWindow::fields()
{
    WorkstationSettings& w = m_workstation;
    ReceiptLayoutSettings& r = m_receipt;
    ParamSettings& p = m_params;
    const Ui::SettingsWindow& ui = *m_ui;
    // The four brace groups fill Fields in member order: lines, counters, flags, lists. A group
    // put in the wrong place would hand widgets to the wrong loop.
    return Fields{
        {{ui.srvadi, &w.server},     {ui.mastersql, &w.msql},      {ui.sqladi, &w.sql},
         {ui.kladi, &w.kuladi},      {ui.pass, &w.serverSifre},    {ui.lgpass, &w.loginSifre},
         {ui.Text6, &w.fatno},       {ui.bsl, &w.title},           {ui.Text2, &r.baslikText},
         {ui.Text1, &r.zno},         {ui.kr1, &r.b1},              {ui.kr2, &r.b2},
         {ui.kr3, &r.b3},            {ui.kr4, &r.b4},              {ui.kr5, &r.b5},
         {ui.kr6, &r.b6},            {ui.kr7, &r.b7},              {ui.Text5, &r.sol},
         {ui.Text7, &p.satir},       {ui.Text8, &p.kopya},         {ui.tkmgen, &p.tkmgen},
         {ui.tkmposfis, &p.tkmposfis}, {ui.Text9, &p.fisnolari},   {ui.Text10, &p.kredino},
         {ui.Text11, &p.iadesatir},  {ui.Text12, &p.iadekopya},    {ui.Text13, &p.kasadefterip},
         {ui.Text14, &p.kasadefteretacarikod}, {ui.Text15, &p.cari}, {ui.fattur, &p.fattur},
         {ui.efattur, &p.efattur},   {ui.eartur, &p.eartur}},
        {{ui.fatno, &p.fatno}, {ui.efatno, &p.efatno}, {ui.earno, &p.earno}},
        {{ui.uses1, &w.bulses},      {ui.uses2, &w.bulmases},      {ui.fisyazdir, &w.yazdirma},
         {ui.pers, &w.per},          {ui.c1, &w.winac},            {ui.c2, &w.tmekran},
         {ui.c3, &w.enust},          {ui.Check3, &r.fnt},          {ui.Check4, &p.listegrid}},
        {{ui.yazici, &w.yazici1}, {ui.fnt, &w.font}, {ui.sz, &w.size}, {ui.kasasec, &p.kasa}, {ui.fytno, &p.fytno}},
    };
}

void SettingsWindow::showScaleSettings()
{
    // m_scale keeps the values as read, as the baseline that saveScaleSettings compares against.
    m_scale = ScaleSettings::read(m_folder.paramTkm());
    m_ui->aktif->setChecked(m_scale.active);
    m_ui->onekler->setText(ScaleSettings::prefixesText(m_scale.prefixes));
    m_ui->kodboy->setValue(m_scale.codeDigits);
    m_ui->degerboy->setValue(m_scale.valueDigits);
    // Index 1 of the value list means the scale label carries the price.
    m_ui->deger->setCurrentIndex(m_scale.priceLabel ? 1 : 0);
}

bool SettingsWindow::saveScaleSettings()
{
    ScaleSettings s;
    s.active = m_ui->aktif->isChecked();
    s.prefixes = ScaleSettings::parsePrefixes(m_ui->onekler->text());
    s.codeDigits = m_ui->kodboy->value();
    s.valueDigits = m_ui->degerboy->value();
    s.priceLabel = m_ui->deger->currentIndex() == 1;
    // writeChanges gets the old and new values, so it can tell which keys changed.
    if (!ScaleSettings::writeChanges(m_scale, s, m_folder.paramTkm()))
        return false;
    // The baseline moves only after a successful write. A later retry therefore still compares
    // against what param.tkm held.
    m_scale = s;
    return true;
}

void SettingsWindow::requestHostLists()
{
    // Without a host connection the six lists stay empty and the lookup ends at once as
    // incomplete.
    if (!m_host) {
        emit hostListsDone(false);
        return;
    }
    // Each read names a table, then the column to show, then the code column; showHostLists reads
    // them back in that order.
    auto read = [](const char* table, const char* shown, const char* code) {
        return HostTableRead{QString::fromLatin1(table), {QString::fromLatin1(shown), QString::fromLatin1(code)}};
    };
    // The six reads are in the same order as the six lists in showHostLists: DEPO fills dep,
    // STKFIYTIP fills fytp, and so on.
    m_host->readTables(HostDb::Company,
                       {read("DEPO", "DEPADI", "DEPKOD"), read("STKFIYTIP", "STKFTFIYADI", "STKFTFIYNO"),
                        read("STKFISTIP", "STKFTKOD", "STKFTNO"), read("CARKART", "CARUNVAN", "CARKOD"),
                        read("CARFISTIP", "CARFTKOD", "CARFTNO"), read("FATFISTIP", "FATFTKOD", "FATFTNO")},
                       this, [this](const HostReadResult& result) { showHostLists(result); });
}

void SettingsWindow::showHostLists(const HostReadResult& result)
{
    QComboBox* lists[] = {m_ui->dep, m_ui->fytp, m_ui->stkfistip, m_ui->cr, m_ui->crfistip, m_ui->ftfistip};
    // A shorter result fills only the first lists; at most six tables are used. Lists beyond the
    // result keep their old items.
    for (qsizetype t = 0; t < result.tables.size() && t < 6; ++t) {
        QStringList codes;
        lists[t]->clear();
        for (const QStringList& row : result.tables.at(t)) {
            // Column 0 is the shown text and column 1 is kept as the item's data.
            lists[t]->addItem(row.at(0), row.at(1));
            codes.append(row.at(1));
        }
        // The codes of table t become its code-list text, indexed like the lists.
        m_hostCodes[static_cast<size_t>(t)] = codeListText(codes);
    }
    // A failing read ends the lookups without a message.
    if (!result.complete) {
        emit hostListsDone(false);
        return;
    }
    WorkstationSettings stok;
    // Only the "stok" section is read here, into a local set of settings, so m_workstation is not
    // touched.
    m_store.read(stok, {QStringLiteral("stok")});
    const QString shown[] = {stok.depoadi, stok.fytadi, stok.stkfistipadi, stok.cari, stok.crfistipadi, stok.ftfistipadi};
    for (int i = 0; i < 6; ++i)
        lists[i]->setCurrentIndex(lists[i]->findText(shown[i], Qt::MatchFixedString | Qt::MatchCaseSensitive));
    emit hostListsDone(true);
}

// Builds the sample font from the style's family, size and bold box. style must be 1 to 3, because
// it indexes the two arrays.
void SettingsWindow::showSample(int style)
{
    QLabel* samples[] = {m_ui->ornek1, m_ui->ornek2, m_ui->ornek3};
    const QCheckBox* bolds[] = {m_ui->b1, m_ui->b2, m_ui->b3};
    QFont f(fontList(style)->currentText());
    // Empty or non-numeric text converts to 0, so the family's default size is kept.
    if (const int size = sizeList(style)->currentText().toInt(); size > 0)
        f.setPointSize(size);
    f.setBold(bolds[style - 1]->isChecked());
    samples[style - 1]->setFont(f);
}

void SettingsWindow::chooseFolder(QLineEdit* box)
{
    // The dialog opens at the folder already in the box.
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("TKMGENEL Klasörü Seçimi Yapınız..."),
                                                          box->text());
    // Cancel returns an empty path, which leaves the box unchanged.
    if (!dir.isEmpty())
        box->setText(dir);
}

// Copies every widget into the loaded settings, then writes them table by table, collecting each
// failure instead of stopping.
QStringList SettingsWindow::save()
{
    QStringList failed;
    const Fields table = fields();
    for (const LineField& f : table.lines)
        *f.value = f.box->text();
    for (const CounterField& f : table.counters)
        *f.value = f.box->text();
    for (const FlagField& f : table.flags)
        *f.value = flagText(f.box->isChecked());
    for (const ListField& f : table.lists)
        *f.value = f.list->currentText();

    WorkstationSettings& w = m_workstation;
    w.kdv = m_ui->kdv->text();
    // The second printer is cleared on every save; this window has no field for it.
    w.yazici2.clear();
    // An empty selection (-1) is stored as "0" rather than "-1".
    w.bold = QString::number(qMax(0, m_ui->stl->currentIndex()));
    w.listrenk = listColorsText(m_ui->renkl->text(), m_ui->renkl1->text());
    w.yzrenk = m_ui->yzrnk->text();
    // Each data.dbs table is written on its own. A failure adds an entry such as "data.dbs ses"
    // and the loop goes on to the next table.
    for (const char* table : {"kdv", "ses", "yazici", "login", "server", "liste", "per", "fatno"}) {
        if (!m_store.write(w, {QString::fromLatin1(table)}))
            failed.append(QStringLiteral("data.dbs ") + QString::fromLatin1(table));
    }

    ReceiptLayoutSettings& r = m_receipt;
    auto style = [this](int s, const QCheckBox* bold) {
        // A size that is not a number becomes 0 in the stored style.
        return styleText({fontList(s)->currentText(), sizeList(s)->currentText().toInt(), bold->isChecked()});
    };
    r.baslikBilgi = style(1, m_ui->b1);
    r.fisBilgi = style(2, m_ui->b2);
    // The stores keep Windows line ends, as the receipt texts were delivered.
    r.ust = m_ui->Text3->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    r.alt = m_ui->Text4->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    r.urunBilgi = style(3, m_ui->b3);
    // urunText is emptied on every save; no field here fills it.
    r.urunText.clear();
    // The Fis.dbs tables follow the same rule: one failing table does not stop the next.
    for (const char* table : {"baslik", "fis", "urun", "zno", "karakter", "sol", "fnt"}) {
        if (!m_store.write(r, {QString::fromLatin1(table)}))
            failed.append(QStringLiteral("Fis.dbs ") + QString::fromLatin1(table));
    }

    QString autostartError;
    // Autostart is switched on or off on every save to match the box, whether or not the box
    // changed.
    const bool autostartOk = m_ui->c1->isChecked()
        ? Autostart::enable(QCoreApplication::applicationFilePath(), &autostartError)
        : Autostart::disable(&autostartError);
    if (!autostartOk)
        failed.append(autostartError);

    QString paramError;
    if (!m_store.write(m_params, &paramError))
        failed.append(QStringLiteral("param.tkm: ") + paramError);
    if (!saveScaleSettings())
        failed.append(QStringLiteral("param.tkm terazi"));

    // Sent whether or not anything in failed was recorded, so listeners also hear of the parts
    // that were written.
    SettingsEvents::instance()->notifySaved();
    return failed;
}

// Built once by the constructor. Each pair is a field and a flag: false for the three counters,
// true for the counts and widths that may stay empty.
void SettingsWindow::watchNumberFields()
{
    // Counters must be numbers (an invoice number is built from them); counts
    // and widths may stay empty, which the till reads as its default.
    m_numberFields = new NumberFields(
        this,
        {{m_ui->fatno, false}, {m_ui->efatno, false}, {m_ui->earno, false}, {m_ui->Text6, true},
         {m_ui->Text9, true},  {m_ui->Text7, true},   {m_ui->Text8, true},  {m_ui->Text11, true},
         {m_ui->Text12, true}, {m_ui->kr1, true},     {m_ui->kr2, true},    {m_ui->kr3, true},
         {m_ui->kr4, true},    {m_ui->kr5, true},     {m_ui->kr6, true},    {m_ui->kr7, true},
         {m_ui->Text5, true},  {m_ui->Text1, true},   {m_ui->kdv, true}},
        m_ui->iptal);
}

void SettingsWindow::saveAndClose()
{
    // A field that is not a number keeps the window open with every edit.
    if (!m_numberFields->allValid())
        return;
    const QStringList failed = save();
    if (!failed.isEmpty()) {
        // The window stays open with the edits, to be saved again once the
        // reason (a full disk, a read-only folder) is gone.
        showMessage(QStringLiteral("Kaydedilemeyen ayarlar:\n") + failed.join(u'\n')
                        + QStringLiteral("\n\nDeğişiklikler pencerede duruyor; sorun giderilince tekrar kaydedin."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    // The window closes only when every table, autostart, param.tkm and the scale section
    // succeeded.
    accept();
}
