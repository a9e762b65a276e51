// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_window.h"

#include "config/settings_store.h"
#include "shell/clock.h"
#include "shell/line_edit_helpers.h"
#include "shell/message.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The same text serves the failed connection check and every failed save, so the status line reads
// alike in both.
const QString kNotConnected = QStringLiteral("Bağlantı Sağlanamadı...");

void warn(const QString& text)
{
    showMessage(text, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
}

// Builds the bold, right-aligned caption of one form row; setBuddy ties it to its field.
QLabel* captionFor(QLineEdit* box, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumHeight(32); // centred beside the taller fields
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

// The ETA customer code is read from the settings once, here, and goes into every entry this
// window sends. The address and port are kept for the failure text, since the link itself is
// handed to the client.
CashBookWindow::CashBookWindow(const ProgramFolder& folder, CashBookLink link, QWidget* parent)
    : QDialog(parent),
      m_etaCustomerCode(SettingsStore(folder).param(QStringLiteral("kasadefteretacarikod"))),
      m_address(link.address), m_port(link.port), m_client(new CashBookClient(std::move(link), this))
{
    setObjectName(QStringLiteral("kasadefter"));
    setWindowTitle(QStringLiteral("Kasa Defteri"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("KASA DEFTERİ"), this);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont hf = heading->font();
    hf.setPointSize(hf.pointSize() + 4);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("background:#1f3b57; color:white; padding:8px;"));

    // The object names Text1 to Text5 follow the form's order of amounts and note.
    m_cash = addAmountField("Text1");
    m_card = addAmountField("Text2");
    m_refund = addAmountField("Text3");
    m_other = addAmountField("Text4");
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("Text5"));
    m_note->setMinimumHeight(32);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(captionFor(m_cash, QStringLiteral("KASA NAKİT"), this), m_cash);
    form->addRow(captionFor(m_card, QStringLiteral("KREDİ KARTI"), this), m_card);
    form->addRow(captionFor(m_refund, QStringLiteral("İADE NAKİT ÖDEME"), this), m_refund);
    form->addRow(captionFor(m_other, QStringLiteral("DİĞER ÖDEME"), this), m_other);
    form->addRow(captionFor(m_note, QStringLiteral("AÇIKLAMA"), this), m_note);

    m_status = new QLabel(QStringLiteral("Bağlantı Kuruluyor..."), this);
    m_status->setObjectName(QStringLiteral("durum"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color:#1f3b57; font-weight:bold; padding:4px;"));

    // Neither button is a default button: Enter in a field presses nothing.
    m_save = new QPushButton(QStringLiteral("KAYDET [F2]"), this);
    m_save->setObjectName(QStringLiteral("kaydet"));
    m_save->setAutoDefault(false);
    // Save stays disabled until the connection check reports a connection.
    m_save->setEnabled(false);
    m_save->setMinimumHeight(40);
    connect(m_save, &QPushButton::clicked, this, &CashBookWindow::save);
    auto* closeButton = new QPushButton(QStringLiteral("KAPAT [ESC]"), this);
    closeButton->setObjectName(QStringLiteral("kapat"));
    closeButton->setAutoDefault(false);
    closeButton->setMinimumHeight(40);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_save);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    setMinimumWidth(500);

    connect(m_client, &CashBookClient::connectionChecked, this, &CashBookWindow::connectionChecked);
    // A confirmed reply closes the window as accepted; done() then closes the client.
    connect(m_client, &CashBookClient::confirmed, this, &QDialog::accept);
    connect(m_client, &CashBookClient::replyTimedOut, this, &CashBookWindow::replyTimedOut);

    m_cash->setFocus();
}

// Blocks in exec() until the window closes; the window, its client and its socket all end with
// this call. The port and both waits keep the CashBookLink defaults.
void CashBookWindow::run(const ProgramFolder& folder, const QString& address, QWidget* parent)
{
    CashBookLink link;
    link.address = address;
    CashBookWindow window(folder, std::move(link), parent);
    window.exec();
}

QLineEdit* CashBookWindow::addAmountField(const char* name)
{
    // Each amount starts at "0,00", and every edit is handed to emptyToZero.
    auto* box = new QLineEdit(QStringLiteral("0,00"), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    box->setMinimumSize(220, 32);
    QFont f = box->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    box->setFont(f);
    attachKeyFilter(box, KeyFilter::DigitsAndComma);
    // The window filters its own amount fields so it sees their FocusIn.
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, box, [box] { emptyToZero(box); });
    return box;
}

bool CashBookWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After the click that brought the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { selectAllText(box); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CashBookWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_opened keeps a second show from opening a second connection.
    if (!m_opened) {
        m_opened = true;
        m_client->open();
    }
}

void CashBookWindow::keyPressEvent(QKeyEvent* event)
{
    // F2 goes through save(), which does its own checks, so the disabled button does not stop it.
    // Without a connection, send fails and failSave reports it.
    if (event->key() == Qt::Key_F2) {
        save(); // works while the button is still disabled
        return;
    }
    QDialog::keyPressEvent(event);
}

// Esc, the KAPAT button and the window's close button all end up here.
void CashBookWindow::reject()
{
    // Closing now would leave the cashier not knowing whether the entry was
    // booked, and a second entry of the same money would follow.
    if (m_client->isWaitingForReply()) {
        m_status->setText(QStringLiteral("Kayıt gönderildi, yanıt bekleniyor. Pencere yanıt gelince kapanır..."));
        return;
    }
    QDialog::reject();
}

// Both accept and reject end here, so the client is closed on every exit. Its timers stop as well,
// so no replyTimedOut can reach a closed window.
void CashBookWindow::done(int result)
{
    m_client->close();
    QDialog::done(result);
}

CashBookEntry CashBookWindow::typedEntry() const
{
    // The values go in the order of CashBookEntry's fields: cash, card, refund, other, note.
    return {m_cash->text(), m_card->text(), m_refund->text(), m_other->text(), m_note->text()};
}

// This runs once per open, after connectCheckMs (2000 by default).
void CashBookWindow::connectionChecked(bool connected)
{
    if (connected) {
        m_status->setText(QStringLiteral("Bağlantı Sağlandı..."));
        m_save->setEnabled(true);
        return;
    }
    // On failure the socket is dropped. Any later F2 then fails in send and gets the not-connected
    // message.
    m_client->close();
    // The window stays: the cashier reads where it failed and closes it with Esc.
    const QString where = m_address.trimmed().isEmpty()
        ? QStringLiteral("Kasa defteri adresi ayarlarda girilmemiş.")
        : QStringLiteral("%1 adresindeki kasa defteri (port %2) yanıt vermedi.").arg(m_address.trimmed()).arg(m_port);
    // With no address set, the text says it is missing from the settings. Otherwise it names the
    // trimmed address and the port, which is 3355 unless the link set another.
    m_status->setText(kNotConnected + u' ' + where);
    warn(kNotConnected + u'\n' + where);
}

void CashBookWindow::save()
{
    // One entry per window: a second F2 while the first waits for its reply
    // would book the same money twice.
    if (m_client->isWaitingForReply())
        return;
    const CashBookEntry entry = typedEntry();
    // checkAmounts decides the order of precedence: an unreadable amount first, then one out of
    // range, then nothing from 1 up.
    switch (checkAmounts(entry)) {
    case AmountCheck::NotANumber:
        // An unreadable amount gets the same message as a failed send.
        failSave();
        return;
    case AmountCheck::NothingEntered:
        warn(QStringLiteral("Tutar Girişi Yapılmamış."));
        return;
    case AmountCheck::OutOfRange:
        warn(amountRangeMessage(entry));
        return;
    case AmountCheck::Ready:
        break;
    }
    // send fails when the socket is not connected or takes fewer bytes than the message holds. No
    // error text is asked for, so only kNotConnected is shown.
    if (!m_client->send(entryMessage(entry, m_etaCustomerCode, Clock::now()), nullptr)) {
        failSave();
        return;
    }
    // After a send, the window closes either on confirmation or, after replyWaitMs (5000 by
    // default), through replyTimedOut.
    m_save->setEnabled(false);
}

void CashBookWindow::failSave()
{
    m_status->setText(kNotConnected);
    warn(kNotConnected);
}

void CashBookWindow::replyTimedOut()
{
    // A reply that comes while the message is up no longer counts.
    const bool refused = m_client->refused();
    m_client->close();
    if (refused) {
        warn(QStringLiteral("Kayıt Yapılamadı.internet Bağlantısında Sorun Olabilir..."));
    } else {
        // Silence is no proof: the service may have stored it and its answer got lost.
        warn(QStringLiteral("Kasa defterinden yanıt gelmedi. Kayıt kasa defterine ulaşmış olabilir: "
                            "yeniden girmeden önce kasa defterinden kontrol ediniz."));
    }
    // The reply wait has ended, so isWaitingForReply is false and reject really closes the window.
    reject();
}
