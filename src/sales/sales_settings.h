// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/scale_settings.h"
#include "config/setting_text.h"
#include "config/settings_store.h"

#include <QDate>

#include <optional>

// What the sales window takes from the settings stores when it opens.
struct SalesLook {
    FontStyle font;                 // list font of the first two sales
    std::optional<int> textColor;   // yzrenk
    std::optional<int> background;  // listrenk, first part
    std::optional<int> selection;   // listrenk, second part: listesecimrenk
    bool fullScreen = false;        // tmekran
    std::optional<QString> title;   // baslik1
};

// The settings the sales window and its parts work by, read when it opens
// and again after the settings are saved. The getters name what a setting
// means, so the stored keys behind them are read here only.
struct SalesSetup {
    WorkstationSettings settings;
    ParamSettings params;
    ScaleSettings scale;
    ReceiptLayoutSettings receipt;
    // Why param.tkm gives no register name; empty when it does.
    QString registerProblem;

    QString registerName() const { return params.kasa; }
    // The card number the POS file of a card sale carries.
    QString posCardNumber() const { return params.kredino; }
    // The price level products are sold at ("Fiyat1".."Fiyat5", else the base price).
    QString priceLevel() const { return params.fytno; }
    QString cashBookAddress() const { return params.kasadefterip; }
    QString receiptPrinter() const { return settings.yazici1; }
    bool printsReceipt() const { return isOn(settings.yazdirma); }
    bool beepsOnFound() const { return isOn(settings.bulses); }
    bool beepsOnNotFound() const { return isOn(settings.bulmases); }
    // The customer a cleared sale starts with.
    QString defaultCustomerCode() const { return settings.carikod; }
    QString defaultCustomerTitle() const { return settings.cari; }
    // The cashier is chosen by a personal code instead of from the list.
    bool choosesStaffByCode() const { return settings.per == QLatin1String("1"); }
    bool hasHostServer() const { return !settings.server.trimmed().isEmpty(); }
};

// Reads into `setup` what the sales window works by from data.dbs (the
// tables it uses) and Fis.dbs; on opening and after the settings are saved.
void readStoreSetup(SalesSetup& setup, const SettingsStore& store);
// Reads param.tkm into `setup`: its keys, why it gives no register name
// (empty when it does) and the scale label settings.
void readParamSetup(SalesSetup& setup, const ProgramFolder& folder);

// A value that is missing or unreadable leaves the designed one.
SalesLook salesLook(const WorkstationSettings& settings, const FontStyle& designedFont);

// The receipt number shown at opening: fisnolari with at least four digits,
// or "0001" when fisnolaritarih is not today.
QString openingReceiptNumber(const ParamSettings& params, const QDate& today);

// A flag text read as a truth value ("1", "-1", "True" on; "0", "False"
// off); nullopt for text that is neither.
std::optional<bool> truthValue(const QString& text);
