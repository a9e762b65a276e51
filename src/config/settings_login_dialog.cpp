// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_login_dialog.h"

#include "config/settings_store.h"
#include "config/settings_window.h"
#include "shell/host_connection.h"
#include "shell/line_edit_helpers.h"
#include "shell/message.h"
#include "ui_settings_login_dialog.h"

#include <QCoreApplication>
#include <QPointer>

SettingsLoginDialog::SettingsLoginDialog(ProgramFolder folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SettingsLoginDialog>()), m_folder(std::move(folder))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    WorkstationSettings stored;
    // Only the login table is read. If it cannot be read, m_password stays empty.
    SettingsStore(m_folder).read(stored, {QStringLiteral("login")});
    m_password = stored.loginSifre;
    // Enter in the password box and the Tamam button both run the same check.
    onEnterKey(m_ui->lgpass, [this] { check(); });
    connect(m_ui->tamam, &QPushButton::clicked, this, &SettingsLoginDialog::check);
    m_ui->lgpass->setFocus();
}

SettingsLoginDialog::~SettingsLoginDialog() = default;

void SettingsLoginDialog::check()
{
    // An exact comparison: letter case and spaces count.
    if (m_ui->lgpass->text() == m_password) {
        accept();
        return;
    }
    showMessage(QStringLiteral("Yanlış Şifre"), MsgTitle::Tamam, MsgIcon::Warning, MsgButtons::Ok);
    // A wrong password clears the box and gives it the focus again, and the dialog stays open for
    // another try.
    m_ui->lgpass->clear();
    m_ui->lgpass->setFocus();
}

void SettingsLoginDialog::openSettings(const ProgramFolder& folder, HostConnection* host, QWidget* parent)
{
    // Runs modally and returns only when the settings window closes.
    SettingsWindow settings(folder, host, parent);
    settings.exec();
}

SettingsLoginDialog* SettingsLoginDialog::showLogin(const ProgramFolder& folder, HostConnection* host, QWidget* parent)
{
    auto* login = new SettingsLoginDialog(folder, parent);
    // The dialog deletes itself when it closes, so callers must not use the returned pointer after
    // that.
    login->setAttribute(Qt::WA_DeleteOnClose);
    // A QPointer turns null if its object is destroyed before the queued call runs; openSettings
    // then gets null for that argument.
    QPointer<QWidget> owner(parent);
    QPointer<HostConnection> connection(host);
    // The login is the context object, so the connection goes with the dialog. The queued call
    // still runs on the application object after the dialog is gone.
    connect(login, &QDialog::accepted, login, [folder, owner, connection] {
        // Opened once the login has gone, so the settings stand alone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [folder, owner, connection] { openSettings(folder, connection, owner); },
            Qt::QueuedConnection);
    });
    login->show();
    login->raise();
    login->activateWindow();
    return login;
}

void SettingsLoginDialog::runLogin(const ProgramFolder& folder, HostConnection* host, QWidget* parent)
{
    // Lives on the stack and runs modally. The settings open only after exec returns Accepted,
    // when the login is already closed.
    SettingsLoginDialog login(folder, parent);
    if (login.exec() == QDialog::Accepted)
        openSettings(folder, host, parent);
}
