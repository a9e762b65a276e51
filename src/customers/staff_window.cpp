// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/staff_window.h"

#include "shell/host_connection.h"
#include "shell/line_edit_helpers.h"
#include "shell/message.h"
#include "ui_staff_window.h"

#include <QKeyEvent>
#include <QLabel>

StaffWindow::StaffWindow(HostConnection* host, bool byPersonalCode, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::StaffWindow>()), m_byPersonalCode(byPersonalCode)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Only one prompt shows, f1 for picking from the list and f2 for typing a code.
    m_ui->f1->setVisible(!byPersonalCode);
    m_ui->f2->setVisible(byPersonalCode);
    // Enter in the list goes through eventFilter, while Enter in the code box goes through
    // onEnterKey. Both end in chooseTyped.
    m_ui->l1->installEventFilter(this);
    onEnterKey(m_ui->Text1, [this] { chooseTyped(); });
    if (byPersonalCode)
        m_ui->Text1->setFocus();
    else
        m_ui->l1->setFocus();

    // The reason label is made in code and added to the layout `govde`. It stays hidden until
    // showStaff gives a reason.
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("durum"));
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet(QStringLiteral("color:#c62828; font-weight:bold;"));
    m_reason->hide();
    m_ui->govde->addWidget(m_reason);

    // With no host the list is shown empty at once, so m_loaded is set and a waiting Enter is not
    // held forever.
    if (!host) {
        showStaff({}, QStringLiteral("Sunucu bağlantısı yok: personel listesi okunamadı."));
        return;
    }
    // The reply runs with this window as its context. A failed or incomplete read takes precedence
    // over an empty list when choosing the reason.
    host->readTables(HostDb::Company, {staffTableRead()}, this, [this](const HostReadResult& result) {
        const QList<StaffMember> staff = staffFromRead(result);
        QString reason;
        if (!result.complete || !result.error.isEmpty())
            reason = QStringLiteral("Personel listesi sunucudan okunamadı")
                + (result.error.isEmpty() ? QStringLiteral(".") : QString(QStringLiteral(": ") + result.error));
        else if (staff.isEmpty())
            reason = QStringLiteral("Sunucuda kayıtlı personel yok.");
        showStaff(staff, reason);
    });
}

StaffWindow::~StaffWindow() = default;

bool StaffWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->l1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseTyped();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StaffWindow::showStaff(const QList<StaffMember>& staff, const QString& reason)
{
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    // Each call replaces the whole list and its rows. Tree rows are added in m_staff order, so a
    // row index is also a member index.
    m_staff = staff;
    m_ui->l1->clear();
    for (const StaffMember& member : m_staff) {
        auto* item = new QTreeWidgetItem(m_ui->l1, {member.name});
        item->setData(0, Qt::UserRole, staffTag(member));
    }
    if (!m_staff.isEmpty())
        m_ui->l1->setCurrentItem(m_ui->l1->topLevelItem(0));
    // m_loaded is set before staffShown is emitted, so its receivers see staffLoaded() as true. An
    // Enter that came before the list is then replayed once.
    m_loaded = true;
    emit staffShown();
    if (m_enterWaiting) {
        m_enterWaiting = false;
        chooseTyped();
    }
}

void StaffWindow::chooseTyped()
{
    // Until the list arrives, Enter is remembered instead of finding nothing.
    if (!m_loaded) {
        m_enterWaiting = true;
        return;
    }
    if (m_byPersonalCode)
        chooseByCode();
    else
        chooseFromList();
}

void StaffWindow::chooseFromList()
{
    QTreeWidgetItem* item = m_ui->l1->currentItem();
    // With no selected row, the window closes as rejected and chosen() stays empty.
    if (!item || !item->isSelected()) {
        reject(); // nothing to choose: the window closes, the cashier stays
        return;
    }
    choose(m_ui->l1->indexOfTopLevelItem(item));
}

void StaffWindow::chooseByCode()
{
    // With no match a message shows and the box is cleared for another try; the window stays open.
    const int row = findByPersonalCode(m_staff, m_ui->Text1->text());
    if (row >= 0) {
        choose(row);
        return;
    }
    showMessage(QStringLiteral("GİRİLEN ŞİFREYİ KULLANAN PERSONEL BULUNAMADI..."), MsgTitle::Uyari, MsgIcon::Warning,
                MsgButtons::Ok);
    m_ui->Text1->clear();
    m_ui->Text1->setFocus();
}

void StaffWindow::choose(int row)
{
    // The row indexes m_staff directly, which holds because showStaff adds tree rows in the same
    // order.
    m_chosen = m_staff.at(row);
    accept();
}
