// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class RegisterBridge;
namespace Ui {
class RegisterSettingsWindow;
}

// "Pos YazarKasa Ayarları": the register link's settings in
// kopruSetting.ini, with its own bridge link to list the register's devices,
// banks and departments and to pair a device. The bridge process is the one
// the sales window started.
class RegisterSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit RegisterSettingsWindow(const ProgramFolder& folder, QWidget* parent = nullptr);
    ~RegisterSettingsWindow() override;

private:
    // Every field from the file; the register's lists stay as they are.
    void readSettings();
    void receiveMessage(const QString& text);
    void writeSwitch(QCheckBox* box, const QString& key);
    void saveAndClose();

    std::unique_ptr<Ui::RegisterSettingsWindow> m_ui;
    QString m_path;
    RegisterBridge* m_bridge;
    QComboBox* m_banks[3] = {nullptr, nullptr, nullptr};
    QLineEdit* m_captions[3] = {nullptr, nullptr, nullptr};
};
