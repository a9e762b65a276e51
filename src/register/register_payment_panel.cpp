// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_payment_panel.h"

#include "config/setting_text.h"
#include "shell/line_edit_helpers.h"

#include "ui_register_payment_panel.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

// Colour values are B G R bytes; the window colour is the widget's own.
QString backgroundStyle(const QString& selector, int colour)
{
    // The window value gives an empty sheet, so the widget falls back to its own background
    // instead of a fixed colour.
    if (colour == RegisterColour::Window)
        return QString();
    const Rgb c = rgbOf(colour);
    return QStringLiteral("%1{background:rgb(%2,%3,%4);}").arg(selector).arg(c.red).arg(c.green).arg(c.blue);
}

void setTextKeepingCursor(QLineEdit* edit, const QString& text)
{
    // QLineEdit::setText moves the cursor to the end, so text the flow echoes back unchanged is
    // not set again; that keeps the cashier's cursor and selection while typing.
    if (edit->text() != text)
        edit->setText(text);
}

// Every view reaches the panel, twice a second while a payment is awaited;
// a style sheet set again repolishes the widget even when it is the same.
void setStyleSheetIfChanged(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

} // namespace

// Fills arrays indexed like the view: the amounts as 0 cash and 1..3 the banks, the banks as 0..2.
// It then wires every edit and button to a signal, so all decisions stay with the flow.
RegisterPaymentPanel::RegisterPaymentPanel(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::RegisterPaymentPanel>())
{
    m_ui->setupUi(this);
    m_amounts[0] = m_ui->ecrnakittext;
    m_amounts[1] = m_ui->ecrkredi1tex;
    m_amounts[2] = m_ui->ecrkredi2tex;
    m_amounts[3] = m_ui->ecrkredi3tex;
    m_banks[0] = m_ui->banka1;
    m_banks[1] = m_ui->banka2;
    m_banks[2] = m_ui->banka3;
    // Digits and at most one comma, as the register reads amounts.
    const QRegularExpression amount(QStringLiteral("[0-9]*,?[0-9]*"));
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = m_amounts[i];
        // The validator is parented to its field and lives as long as it; amountEdited carries the
        // field's index so the flow knows which amount changed.
        edit->setValidator(new QRegularExpressionValidator(amount, edit));
        edit->installEventFilter(this);
        // textEdited fires only for the user's own edits, not for setText, so showView writing the
        // flow's amounts back does not come round again as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) { emit amountEdited(i, text); });
    }
    m_ui->ListView1->header()->setStretchLastSection(true);
    // Fixed widths for the number, type and amount columns; the bank column takes the rest because
    // the last section stretches.
    m_ui->ListView1->setColumnWidth(0, 36);
    m_ui->ListView1->setColumnWidth(1, 100);
    m_ui->ListView1->setColumnWidth(2, 80);
    m_ui->ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const std::pair<QPushButton*, SalesCommand> commands[] = {
        {m_ui->nakitKaydet, SalesCommand::PayCash}, {m_ui->posSatis, SalesCommand::PosSale},
        {m_ui->posNakit, SalesCommand::PosCash},    {m_ui->banka1, SalesCommand::Bank1},
        {m_ui->banka2, SalesCommand::Bank2},        {m_ui->banka3, SalesCommand::Bank3},
        {m_ui->iade, SalesCommand::PayReturn},
    };
    // The binding is copied into the capture because a structured binding cannot be captured
    // directly in C++17.
    for (const auto& [button, command] : commands)
        connect(button, &QPushButton::clicked, this, [this, command = command] { emit commandClicked(command); });
    connect(m_ui->odemeIptal, &QPushButton::clicked, this, &RegisterPaymentPanel::cancelPaymentClicked);
    connect(m_ui->fisIptal, &QPushButton::clicked, this, &RegisterPaymentPanel::cancelReceiptClicked);
    connect(m_ui->logGoster, &QPushButton::clicked, this, &RegisterPaymentPanel::logClicked);
}

RegisterPaymentPanel::~RegisterPaymentPanel() = default;

int RegisterPaymentPanel::selectedPayment() const
{
    const QModelIndex current = m_ui->ListView1->currentIndex();
    // No current row, including an empty list, gives -1.
    return current.isValid() ? current.row() : -1;
}

// Copies the whole view into the widgets on each call. Only the amount texts, style sheets,
// payment list, log and focus are guarded, so an identical view repeated by polling leaves them
// undisturbed.
void RegisterPaymentPanel::showView(const RegisterPanelView& view)
{
    m_ui->ecrbaslikmesaj->setText(view.banner);
    setStyleSheetIfChanged(m_ui->ecrbaslikmesaj, backgroundStyle(QStringLiteral("QLabel"), view.bannerColour));
    m_ui->ecrfistop->setText(view.receiptTotal);
    m_ui->ecrbakiye->setText(view.paid);
    showAmounts(view);
    m_ui->nakitKaydet->setVisible(view.recordButtonVisible);
    for (int k = 0; k < 3; ++k) {
        m_banks[k]->setVisible(view.bankButtonVisible[k]);
        m_banks[k]->setText(view.bankButtonCaption[k]);
    }
    m_ui->posNakit->setVisible(view.posCashButtonVisible);
    m_ui->fisIptal->setEnabled(view.cancelButtonEnabled);
    m_ui->iade->setVisible(view.returnButtonVisible);
    m_ui->posSatis->setEnabled(view.sendButtonEnabled);
    showLists(view);

    // The focus moves only when the flow asks for a new place, so typing is not disturbed.
    const bool opening = view.open && !m_shownOpen;
    // For example, opening with CashField focuses the cash field once; later views with the same
    // focus leave it where the cashier put it, and None moves nothing.
    if (view.open && (opening || view.focus != m_shownFocus)) {
        if (view.focus == RegisterPanelView::Focus::CashField)
            focusAmount(0);
        else if (view.focus == RegisterPanelView::Focus::PaymentList)
            m_ui->ListView1->setFocus();
    }
    // Kept only to compare against the next view.
    m_shownOpen = view.open;
    m_shownFocus = view.focus;
}

void RegisterPaymentPanel::showAmounts(const RegisterPanelView& view)
{
    QLabel* captions[4] = {m_ui->nakitEtiket, m_ui->kredi1Etiket, m_ui->kredi2Etiket, m_ui->kredi3Etiket};
    for (int i = 0; i < 4; ++i) {
        setTextKeepingCursor(m_amounts[i], view.amounts[i]);
        m_amounts[i]->setVisible(view.amountVisible[i]);
        captions[i]->setVisible(view.amountVisible[i]);
        // Only the field equal to highlightedAmount turns light orange; -1 matches none, so all
        // four keep the window colour.
        const int colour = view.highlightedAmount == i ? RegisterColour::LightOrange : RegisterColour::Window;
        setStyleSheetIfChanged(m_amounts[i], backgroundStyle(QStringLiteral("QLineEdit"), colour));
    }
    for (int k = 0; k < 3; ++k) {
        // Bank k's caption sits one place on (captions[k + 1]), so the cash caption keeps its own
        // text.
        captions[k + 1]->setText(view.cardCaption[k]);
        // The accessible name follows the caption shown, so a field's read-out matches the bank's
        // caption.
        m_amounts[k + 1]->setAccessibleName(view.cardCaption[k]);
    }
}

void RegisterPaymentPanel::showLists(const RegisterPanelView& view)
{
    // Rebuilt only when the register's list changed, not on every poll.
    if (view.payments != m_shownPayments) {
        QTreeWidget* payments = m_ui->ListView1;
        // The selected row is taken before clear() loses it. For example, row 2 was selected and
        // the new list has 2 rows, so the selection falls back to row 0.
        const int selected = selectedPayment();
        payments->clear();
        for (const BridgeProtocol::PaymentRow& row : view.payments)
            payments->addTopLevelItem(new QTreeWidgetItem({row.number, row.type, row.amount, row.bank}));
        if (selected >= 0 && selected < payments->topLevelItemCount())
            payments->setCurrentItem(payments->topLevelItem(selected));
        else if (payments->topLevelItemCount() > 0)
            payments->setCurrentItem(payments->topLevelItem(0));
        m_shownPayments = view.payments;
    }

    QListWidget* log = m_ui->List1;
    // A change is seen by a different count or a different last message.
    if (log->count() != view.log.size() || (log->count() > 0 && log->item(log->count() - 1)->text() != view.log.last())) {
        log->clear();
        log->addItems(view.log);
    }
    // Set on every call, so the newest message stays selected as lines arrive.
    if (log->count() > 0)
        log->setCurrentRow(log->count() - 1); // the newest message selected
    log->setVisible(view.logVisible);
}

void RegisterPaymentPanel::focusAmount(int field)
{
    m_amounts[field]->setFocus();
    selectAllText(m_amounts[field]);
}

// Only Up and Down pressed in one of the four amount fields are handled; every other event passes
// on untouched.
bool RegisterPaymentPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down move between the amount fields: cash, card 1, card 2, card 3, cash.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    int at = -1;
    for (int i = 0; i < 4; ++i) {
        if (watched == m_amounts[i])
            at = i;
    }
    if (at < 0)
        return false;
    // A step of 3 moves back one place modulo 4. For example, Up from card 1 gives (1+3)%4 = 0,
    // cash. From cash with card 3 hidden, n=2 gives (0+6)%4 = 2, card 2. At n=4 the loop comes
    // back to the field itself.
    const int step = key == Qt::Key_Down ? 1 : 3;
    for (int n = 1; n <= 4; ++n) {
        const int next = (at + step * n) % 4;
        if (m_amounts[next]->isVisible()) {
            focusAmount(next);
            break;
        }
    }
    // The key is consumed even when no other field is visible, so Up and Down never reach the edit
    // itself.
    return true;
}
