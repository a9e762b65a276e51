// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/daily_totals_window.h"

#include "records/daily_totals.h"
#include "records/day_summary_page.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "shell/numbers.h"
#include "shell/line_edit_helpers.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the totals page (date picker, three read-only figures, password row) and the summary page
// as two tabs, ties the two date pickers together and catches the page keys on every focusable
// child.
DailyTotalsWindow::DailyTotalsWindow(ProgramFolder folder, PrinterService* printers, QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("gunluktutar"));
    setWindowTitle(QStringLiteral("Günlük Tutar"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont big = font();
    // Three points larger for the date and the figures.
    big.setPointSize(big.pointSize() + 3);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DTPicker1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setFont(big);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Tarih:"), m_date);
    // showTotals() casts the index 0..2 to DailyTotals::Kind, so the fields have to stand in that
    // enum's order.
    static const char* names[] = {"nkt", "kart", "iade"};
    static const char* labels[] = {"Nakit:", "Kredi Kartı:", "İade:"};
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QString::fromLatin1(names[i]));
        m_fields[i]->setReadOnly(true);
        m_fields[i]->setAlignment(Qt::AlignRight);
        m_fields[i]->setFont(big);
        m_fields[i]->setMinimumWidth(260);
        form->addRow(QString::fromUtf8(labels[i]), m_fields[i]);
    }
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Text1"));
    m_password->setEchoMode(QLineEdit::Password);
    onEnterKey(m_password, [this] { savePassword(); });
    auto* save = new QPushButton(QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("kaydet"));
    // A QDialog presses an auto-default button on Enter; with this off, Enter in the password
    // field is left to onEnterKey alone.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &DailyTotalsWindow::savePassword);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(save);
    auto* passwordCaption = new QLabel(QStringLiteral("Şifre:"), this);
    passwordCaption->setBuddy(m_password);
    form->addRow(passwordCaption, passwordRow);

    auto* totalsPage = new QWidget(this);
    auto* totalsLayout = new QVBoxLayout(totalsPage);
    totalsLayout->setContentsMargins(20, 20, 20, 20);
    // The figures keep their own width on a wide window.
    auto* formRow = new QHBoxLayout;
    formRow->addLayout(form, 0);
    formRow->addStretch(1);
    totalsLayout->addLayout(formRow);
    totalsLayout->addStretch();
    m_summary = new DaySummaryPage(m_folder, printers, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    m_pages->addTab(totalsPage, QStringLiteral("Günlük Tutar"));
    m_pages->addTab(m_summary, QStringLiteral("Gün Özeti"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setSizeGripEnabled(true);

    // Set before dateChanged is connected, so this first date neither reloads the totals nor
    // reaches the summary picker; showTotals() is called once by hand below.
    m_date->setDate(Clock::today());
    connect(m_date, &QDateEdit::dateChanged, this, &DailyTotalsWindow::showTotals);
    // Both pages show the same day, whichever picker chose it.
    connect(m_date, &QDateEdit::dateChanged, m_summary->datePicker(), &QDateEdit::setDate);
    // The two links do not loop: QDateEdit emits dateChanged only when the date really changes, so
    // the echo back stops at once.
    connect(m_summary->datePicker(), &QDateEdit::dateChanged, m_date, &QDateEdit::setDate);
    showTotals();
    // A spin box takes Ctrl+PgDown as ten steps of its own: the page keys are caught first.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    }
    fitToScreen();
}

void DailyTotalsWindow::fitToScreen()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Without any screen a 1280x800 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // The frame the window manager adds is not known before showing; leave room for it.
    const QSize room = available.size() - QSize(16, 48);
    // At least the size hint, else three quarters of the width and nine tenths of the height: an
    // available 1920x1040 gives room 1904x992 and wanted 1428x892, which boundedTo() then keeps
    // inside the room.
    const QSize wanted = sizeHint().expandedTo(QSize(room.width() * 3 / 4, room.height() * 9 / 10));
    resize(wanted.boundedTo(room));
    // Centred on the available area, not on the parent window.
    move(available.center() - rect().center());
}

bool DailyTotalsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Exactly Control among Control, Shift and Alt: Ctrl+Shift+PgDown is not taken.
        const bool ctrlOnly = (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
            == Qt::ControlModifier;
        if (ctrlOnly && (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
            // ShortcutOverride is accepted too, so no shortcut fires for the key; the page turns
            // only on the KeyPress that follows, once per press.
            if (event->type() == QEvent::KeyPress) {
                const int step = key->key() == Qt::Key_PageDown ? 1 : -1;
                // Adding count before the modulo keeps it non-negative: with two pages, PgUp on
                // page 0 gives (0 - 1 + 2) % 2 = 1.
                m_pages->setCurrentIndex((m_pages->currentIndex() + step + m_pages->count()) % m_pages->count());
                // Each page's date picker: the keys go on working from there.
                (m_pages->currentIndex() == 0 ? m_date : m_summary->datePicker())->setFocus();
            }
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DailyTotalsWindow::showTotals()
{
    const QString path = DailyTotals::path(m_folder.haraketDir(), m_date->date());
    for (int i = 0; i < 3; ++i) {
        const QString text = DailyTotals::readText(path, static_cast<DailyTotals::Kind>(i));
        // No file or no key shows an empty field, not 0.
        if (text.isEmpty()) {
            m_fields[i]->clear();
            continue;
        }
        const std::optional<double> value = Num::parse(text);
        // One unreadable amount shows all three as 0, overwriting fields already filled from this
        // file.
        if (!value) {
            for (QLineEdit* f : m_fields)
                f->setText(QStringLiteral("0"));
            return;
        }
        m_fields[i]->setText(Num::amount(*value)); // grouped, as every other window writes amounts
    }
}

void DailyTotalsWindow::savePassword()
{
    // A fresh SettingsStore is made for each save; the field is cleared only when the store took
    // the new password.
    if (!SettingsStore(m_folder).setAdminPassword(m_password->text())) {
        // The old password still holds; the typed one stays for another try.
        showMessage(QStringLiteral("Şifre Değiştirilemedi."), MsgTitle::Uyari, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    m_password->clear();
    showPlainMessage(QStringLiteral("Şifre Değiştirildi."));
}
