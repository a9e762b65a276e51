// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customer_record_dialog.h"

#include "shell/message.h"
#include "ui_customer_record_dialog.h"

#include <QKeyEvent>

// The store keeps only the path it is given here, and each save opens it anew through
// CustomerStore.
CustomerRecordDialog::CustomerRecordDialog(const QString& cariDbs, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerRecordDialog>()), m_store(cariDbs)
{
    m_ui->setupUi(this);
    // The key stays hidden. Only setCustomer or a successful insert fills it, and save() decides
    // between insert and update by whether it is empty.
    m_ui->id->hide();
    connect(m_ui->kaydet, &QPushButton::clicked, this, &CustomerRecordDialog::save);
    connect(m_ui->kapat, &QPushButton::clicked, this, &QDialog::reject);
    // F2 reaches the window whichever field has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

CustomerRecordDialog::~CustomerRecordDialog() = default;

void CustomerRecordDialog::setCustomer(const Customer& c)
{
    m_ui->id->setText(c.id);
    m_ui->Text1->setText(c.unvan);
    m_ui->Text2->setText(c.yet);
    m_ui->Text3->setText(c.vno);
    m_ui->Text4->setText(c.vd);
    m_ui->Text5->setText(c.tel);
    m_ui->Text6->setPlainText(c.adres);
    m_ui->Text7->setText(c.sehir);
    m_ui->Text8->setPlainText(c.ack);
}

// Builds a fresh Customer, so kod and efat always come back empty. That costs nothing, because
// update writes only the eight fields and the key.
Customer CustomerRecordDialog::customer() const
{
    Customer c;
    c.id = m_ui->id->text();
    c.unvan = m_ui->Text1->text();
    c.yet = m_ui->Text2->text();
    c.vno = m_ui->Text3->text();
    c.vd = m_ui->Text4->text();
    c.tel = m_ui->Text5->text();
    c.adres = m_ui->Text6->toPlainText();
    c.sehir = m_ui->Text7->text();
    c.ack = m_ui->Text8->toPlainText();
    return c;
}

// Every child has this filter installed, so F2 saves from any field. Returning true keeps the key
// from reaching the focused widget.
bool CustomerRecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        save();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Checks run in a fixed order. A refusal blocks the save, a warning can be overruled, and only
// then is the store written. Each stop leaves the window open with its values.
void CustomerRecordDialog::save()
{
    Customer c = customer();
    const QString refusal = customerRefusal(c);
    if (!refusal.isEmpty()) {
        showMessage(refusal, MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        m_ui->Text1->setFocus();
        return;
    }
    const QString warning = customerWarning(c);
    if (!warning.isEmpty() && !showMessage(warning, MsgTitle::Uyari, MsgIcon::Warning, MsgButtons::YesNo)) {
        m_ui->Text3->setFocus();
        return;
    }
    QString error;
    // An empty key inserts, and insert sets c.id. A key updates instead, which fails when no row
    // with that id exists any more.
    const bool saved = c.id.isEmpty() ? m_store.insert(&c, &error) : m_store.update(c, &error);
    if (!saved) {
        showMessage(error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    // Writes the new key back so that customer() after accept() returns it.
    m_ui->id->setText(c.id);
    accept();
}
