// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_settings_window.h"

#include "config/setting_text.h"
#include "register/bridge_protocol.h"
#include "register/register_bridge.h"
#include "register/register_settings.h"
#include "shell/message.h"

#include "ui_register_settings_window.h"

namespace {

// A box takes the key as a number; a missing or non-numeric value leaves it.
void showSwitch(QCheckBox* box, const QString& value)
{
    // A value such as " 1 " checks the box and "0" clears it. Empty or non-numeric text fails the
    // conversion and leaves the box as it was. Only `clicked` is connected to the writes below, so
    // setting the box here never writes the key back.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (ok)
        box->setChecked(n != 0);
}

// The saved text, selecting its entry when the register listed it.
void showText(QComboBox* list, const QString& text)
{
    // When the register has not listed the text, findText gives -1 and index -1 clears the
    // selection. The saved text is then put in the edit field, so a device or bank saved earlier
    // still shows before any list arrives.
    const int at = list->findText(text);
    list->setCurrentIndex(at);
    if (at < 0)
        list->setEditText(text);
}

} // namespace

RegisterSettingsWindow::RegisterSettingsWindow(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RegisterSettingsWindow>()), m_path(folder.kopruSettingIni()),
      m_bridge(new RegisterBridge(folder.dir(), this))
{
    // The bank and caption arrays let the loops address banka1..banka3 by index k. They must be
    // filled before readSettings runs at the end of the constructor.
    m_ui->setupUi(this);
    m_banks[0] = m_ui->banka1;
    m_banks[1] = m_ui->banka2;
    m_banks[2] = m_ui->banka3;
    m_captions[0] = m_ui->banka1tex;
    m_captions[1] = m_ui->banka2tex;
    m_captions[2] = m_ui->banka3tex;

    // The two switches are written the moment they are clicked, not on "Kaydet". The `clicked`
    // signal comes only from the user, so readSettings setting them does not write.
    connect(m_ui->baryaz, &QCheckBox::clicked, this, [this] { writeSwitch(m_ui->baryaz, QStringLiteral("baryaz")); });
    connect(m_ui->giderp, &QCheckBox::clicked, this, [this] { writeSwitch(m_ui->giderp, QStringLiteral("giderp")); });
    connect(m_ui->baglan, &QPushButton::clicked, m_bridge, &RegisterBridge::open);
    // Pairing names the device text currently shown in the box, whether it was picked from the
    // list or typed in.
    connect(m_ui->eslestir, &QPushButton::clicked, this,
            [this] { m_bridge->send(BridgeProtocol::pairing(m_ui->cihaz->currentText())); });
    connect(m_ui->kaydet, &QPushButton::clicked, this, &RegisterSettingsWindow::saveAndClose);
    connect(m_bridge, &RegisterBridge::opened, this, [this] { m_ui->baglan->setText(QStringLiteral("Bağlandı")); });
    connect(m_bridge, &RegisterBridge::closed, this, [this] { m_ui->baglan->setText(QStringLiteral("Bağlan")); });
    connect(m_bridge, &RegisterBridge::messageReceived, this, &RegisterSettingsWindow::receiveMessage);
    // Finishing the dialog, by accept or reject, closes this window's bridge link.
    connect(this, &QDialog::finished, m_bridge, &RegisterBridge::close);
    readSettings();
}

RegisterSettingsWindow::~RegisterSettingsWindow() = default;

void RegisterSettingsWindow::readSettings()
{
    const RegisterSettings s = RegisterSettings::read(m_path);
    showSwitch(m_ui->aktif, s.aktif);
    showSwitch(m_ui->baryaz, s.baryaz);
    showSwitch(m_ui->giderp, s.giderp);
    showText(m_ui->cihaz, s.cihaz);
    for (int k = 0; k < 3; ++k) {
        showText(m_banks[k], s.bankName[k]);
        m_captions[k]->setText(s.bankCaption[k]);
    }
}

void RegisterSettingsWindow::receiveMessage(const QString& text)
{
    using BridgeProtocol::Received;
    const BridgeProtocol::Message m = BridgeProtocol::read(text);
    switch (m.kind) {
    case Received::PairingOk: m_ui->eslestir->setText(QStringLiteral("Pos Eşleme Yapıldı")); break;
    case Received::PairingError: m_ui->eslestir->setText(QStringLiteral("Pos Eşleştir")); break;
    case Received::DeviceListItem:
        m_ui->cihaz->addItem(m.text);
        // Each added device becomes the current one at index 0. The readSettings call at the end
        // then moves the selection to the saved device once it is listed.
        m_ui->cihaz->setCurrentIndex(0);
        break;
    case Received::Alert: showPlainMessage(m.text); break;
    case Received::BankListClear:
        for (QComboBox* list : m_banks)
            list->clear();
        break;
    case Received::BankListItem:
        // Every bank item goes into all three lists, so each bank slot can choose any bank the
        // register sends.
        for (QComboBox* list : m_banks) {
            list->addItem(m.text);
            list->setCurrentIndex(0);
        }
        break;
    case Received::DepartmentListClear: m_ui->departman->clear(); break;
    case Received::DepartmentListItem: m_ui->departman->addItem(m.text); break;
    // Returning here, instead of breaking, skips the readSettings call below for messages this
    // window ignores.
    default: return; // other types mean nothing here
    }
    // The saved texts come back after every message, as the register lists grow.
    readSettings();
}

void RegisterSettingsWindow::writeSwitch(QCheckBox* box, const QString& key)
{
    RegisterSettings::writeKey(m_path, key, flagText(box->isChecked()));
}

void RegisterSettingsWindow::saveAndClose()
{
    // The stored values are read before the form is collected; bankPosition falls back on them
    // when a bank list never arrived.
    const RegisterSettings stored = RegisterSettings::read(m_path);
    RegisterSettings s;
    s.aktif = flagText(m_ui->aktif->isChecked());
    s.cihaz = m_ui->cihaz->currentText();
    for (int k = 0; k < 3; ++k) {
        s.bankName[k] = m_banks[k]->currentText();
        // The list holds every entry of this bank box, which is empty when the register never sent
        // banks.
        QStringList listed;
        for (int i = 0; i < m_banks[k]->count(); ++i)
            listed.append(m_banks[k]->itemText(i));
        s.bankIndex[k] = RegisterSettings::bankPosition(listed, s.bankName[k], stored.bankName[k], stored.bankIndex[k]);
        s.bankCaption[k] = m_captions[k]->text();
    }
    s.writeChoices(m_path);
    // accept() finishes the dialog, and the finished connection then closes the bridge link.
    accept();
}
