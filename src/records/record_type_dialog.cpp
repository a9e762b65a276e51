// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_type_dialog.h"

#include "config/setting_text.h"
#include "shell/numbers.h"
#include "ui_record_type_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using DailyTotals::Kind;

constexpr int kFocusColour = 8438015;    // light orange
constexpr int kNormalColour = 16514555;  // near white

// Both states keep the same border and rounding, so only the background changes as focus moves.
QString buttonStyle(int colourNumber)
{
    const Rgb c = rgbOf(colourNumber);
    return QStringLiteral("QPushButton{background:rgb(%1,%2,%3); border:1px solid #8a8a8a; border-radius:6px;}")
        .arg(c.red).arg(c.green).arg(c.blue);
}

} // namespace

RecordTypeDialog::~RecordTypeDialog() = default;

RecordTypeDialog::RecordTypeDialog(Mode mode, double amount, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RecordTypeDialog>()), m_mode(mode)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The amount being recorded, so the cashier sees what is settled.
    m_ui->tutar->setText(QStringLiteral("TUTAR: ") + Num::amount(amount));
    // The array index must equal the Kind value: choose, button and the F-key cases all rely on
    // Cash, Card and Return being 0, 1 and 2.
    m_buttons[0] = m_ui->nakit;
    m_buttons[1] = m_ui->kredi;
    m_buttons[2] = m_ui->iade;
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = m_buttons[i];
        b->setStyleSheet(buttonStyle(kNormalColour));
        // The filter on each button sees its key presses and focus changes, which is where the
        // F-keys and the colour change are handled.
        b->installEventFilter(this);
        const Kind kind = static_cast<Kind>(i);
        connect(b, &QPushButton::clicked, this, [this, kind] { choose(kind); });
        // Only the function keys and a click choose: an Enter (a scanner's) never does.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_heldNote = new QLabel(this);
    m_heldNote->setObjectName(QStringLiteral("bekleyenokutma"));
    m_heldNote->setWordWrap(true);
    m_heldNote->setAlignment(Qt::AlignCenter);
    m_heldNote->setStyleSheet(QStringLiteral("color:#c62828; font-weight:bold;"));
    m_heldNote->hide();
    // The note spans row 3 of the grid across both columns and stays hidden until showHeldScan.
    m_ui->grid->addWidget(m_heldNote, 3, 0, 1, 2);

    // A sale is settled in cash or by card; a return only as a return.
    if (m_mode == Mode::Sale) {
        m_buttons[2]->hide();
    } else {
        m_buttons[0]->hide();
        m_buttons[1]->hide();
    }

    // The first visible button takes focus: cash in Sale mode, return in Return mode.
    for (QPushButton* b : m_buttons) {
        if (!b->isHidden()) {
            b->setFocus();
            break;
        }
    }
}

QPushButton* RecordTypeDialog::button(Kind kind) const
{
    return m_buttons[static_cast<int>(kind)];
}

// The focused button is orange and the others near white. Return, Enter and Space are swallowed so
// they never click it. An F-key for the other mode is swallowed as well, without choosing.
bool RecordTypeDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QPushButton*>(watched);
    if (b && event->type() == QEvent::FocusIn)
        b->setStyleSheet(buttonStyle(kFocusColour));
    else if (b && event->type() == QEvent::FocusOut)
        b->setStyleSheet(buttonStyle(kNormalColour));
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);

    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true; // the dialog takes its own keys only
    case Qt::Key_Escape:
        // Cleared before reject so ask reports no choice.
        m_choice.reset();
        reject();
        return true;
    case Qt::Key_F2:
        if (m_mode == Mode::Sale)
            choose(Kind::Cash);
        return true;
    case Qt::Key_F3:
        if (m_mode == Mode::Sale)
            choose(Kind::Card);
        return true;
    case Qt::Key_F4:
        if (m_mode == Mode::Return)
            choose(Kind::Return);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// The choice is stored before accept, so it is already set when exec returns.
void RecordTypeDialog::choose(Kind kind)
{
    m_choice = kind;
    accept();
}

// Only the note is shown here; holding the barcode and adding it to the sale are the caller's
// work.
void RecordTypeDialog::showHeldScan(const QString& barcode)
{
    m_heldNote->setText(QStringLiteral("Önce kaydı tamamlayın. Okutulan barkod %1 bekletiliyor: "
                                       "kayıttan vazgeçilirse (Esc) satışa eklenir.")
                            .arg(barcode));
    m_heldNote->show();
}

// Closing by the title bar also leaves m_choice empty, so that gives nothing as Esc does.
std::optional<DailyTotals::Kind> RecordTypeDialog::ask(Mode mode, double amount, QWidget* parent)
{
    RecordTypeDialog dialog(mode, amount, parent);
    dialog.exec();
    return dialog.choice();
}
