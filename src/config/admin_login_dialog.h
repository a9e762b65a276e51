// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QDialog>

#include <memory>

namespace Ui {
class AdminLoginDialog;
}

// "Yönetici": the administrator password (sifre.tkm) that guards the daily
// totals. The password is read once when the window opens.
class AdminLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdminLoginDialog(ProgramFolder folder, QWidget* parent = nullptr);
    ~AdminLoginDialog() override;

    // Opens the login; true when the right password was typed.
    static bool run(const ProgramFolder& folder, QWidget* parent);

private:
    void check();

    std::unique_ptr<Ui::AdminLoginDialog> m_ui;
    QString m_password;
};
