// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "config/scale_settings.h"
#include "config/settings_store.h"

#include <QDialog>

#include <array>
#include <memory>

class HostConnection;
class NumberFields;
class QCheckBox;
class QComboBox;
class QLineEdit;
struct HostReadResult;

namespace Ui {
class SettingsWindow;
}

// "PARAMETRELER": every setting of data.dbs, Fis.dbs and param.tkm on four
// tabs, loaded when the window opens and saved all at once with "Kaydet".
// The host lists come from the host connection when it answers.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(ProgramFolder folder, HostConnection* host, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Writes every field, each table and key on its own so one failure
    // spares the rest; returns the places that could not be written.
    QStringList save();

signals:
    // The host lists are filled (complete) or were given up.
    void hostListsDone(bool complete);

private:
    // Names for screen readers where a caption is missing or repeats.
    void nameInputsForReaders();
    void fillFontLists();
    void fillPrinterList();
    void loadStores();
    // Section terazi of param.tkm: shown as read; on save only changed keys are written.
    void showScaleSettings();
    bool saveScaleSettings();
    void requestHostLists();
    void showHostLists(const HostReadResult& result);
    void showSample(int style);
    void chooseFolder(QLineEdit* box);
    void saveAndClose();
    // The number fields: each refuses what is not a number when the cashier
    // leaves it and when the window is saved.
    void watchNumberFields();

    // A stored value and the widget that shows it; loading and saving walk
    // the same table, so a setting cannot be loaded and then forgotten.
    struct LineField { QLineEdit* box; QString* value; };
    struct CounterField { QLineEdit* box; QString* value; }; // shown with nine digits
    struct FlagField { QCheckBox* box; QString* value; };    // "1" or "0"
    struct ListField { QComboBox* list; QString* value; };
    struct Fields {
        QList<LineField> lines;
        QList<CounterField> counters;
        QList<FlagField> flags;
        QList<ListField> lists;
    };
    Fields fields();

    QComboBox* fontList(int style) const;
    QComboBox* sizeList(int style) const;

    std::unique_ptr<Ui::SettingsWindow> m_ui;
    ProgramFolder m_folder;
    SettingsStore m_store;
    HostConnection* m_host = nullptr;
    // What was loaded; saving writes the fields over it.
    WorkstationSettings m_workstation;
    ReceiptLayoutSettings m_receipt;
    ParamSettings m_params;
    ScaleSettings m_scale;
    std::array<QString, 6> m_hostCodes; // code lists of the six host lists
    NumberFields* m_numberFields = nullptr;
};
