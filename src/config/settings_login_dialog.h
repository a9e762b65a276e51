// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QDialog>

#include <memory>

class HostConnection;

namespace Ui {
class SettingsLoginDialog;
}

// "Parametre Login": the password of data.dbs `login`, read once when the
// window opens, that guards the settings window.
class SettingsLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsLoginDialog(ProgramFolder folder, QWidget* parent = nullptr);
    ~SettingsLoginDialog() override;

    // Not modal (tray menu, sales window menu); the right password opens
    // the settings window modally.
    static SettingsLoginDialog* showLogin(const ProgramFolder& folder, HostConnection* host, QWidget* parent);
    // Modal (connection window).
    static void runLogin(const ProgramFolder& folder, HostConnection* host, QWidget* parent);

private:
    void check();
    static void openSettings(const ProgramFolder& folder, HostConnection* host, QWidget* parent);

    std::unique_ptr<Ui::SettingsLoginDialog> m_ui;
    ProgramFolder m_folder;
    QString m_password;
};
