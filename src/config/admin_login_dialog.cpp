// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/admin_login_dialog.h"

#include "config/settings_store.h"
#include "shell/line_edit_helpers.h"
#include "shell/message.h"
#include "ui_admin_login_dialog.h"

AdminLoginDialog::AdminLoginDialog(ProgramFolder folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AdminLoginDialog>()), m_password(SettingsStore(folder).adminPassword())
{
    // setupUi has to run first: every later line reaches the form's widgets through m_ui.
    m_ui->setupUi(this);
    // The window gets a title bar and a close button only, with no minimise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    onEnterKey(m_ui->Text1, [this] { check(); });
    connect(m_ui->tamam, &QPushButton::clicked, this, &AdminLoginDialog::check);
    m_ui->Text1->setFocus();
}

AdminLoginDialog::~AdminLoginDialog() = default;

void AdminLoginDialog::check()
{
    // The typed text is compared exactly, letter case and spaces included, with the password read
    // once in the constructor.
    if (m_ui->Text1->text() == m_password) {
        accept();
        return;
    }
    showPlainMessage(QStringLiteral("Şifre Yanlış")); // the typed text stays
}

bool AdminLoginDialog::run(const ProgramFolder& folder, QWidget* parent)
{
    AdminLoginDialog login(folder, parent);
    // exec() blocks until the dialog closes; closing it with the window's close button rejects it,
    // so run() gives false.
    return login.exec() == QDialog::Accepted;
}
