// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The keys of kopruSetting.ini (section "kopru"): the register link's
// settings, shared with the bridge process, which may keep further keys of
// its own there (they are left as they are).
struct RegisterSettings {
    QString aktif;   // "1": connect to the register
    QString baryaz;  // "1": print barcodes on the register receipt
    QString cihaz;   // device text as listed by the register
    QString giderp;  // "1": returns go through the register
    QString bankName[3];    // banka1..banka3, as listed by the register
    QString bankIndex[3];   // banka1index..banka3index; "-1" when none is chosen
    QString bankCaption[3]; // banka1tex..banka3tex; empty hides that bank

    static RegisterSettings read(const QString& kopruSettingIni);
    // One key of the section, the others kept byte for byte.
    static bool writeKey(const QString& kopruSettingIni, const QString& key, const QString& value);
    // What the settings window's "Kaydet" stores: aktif, cihaz and the three
    // banks with their positions and captions. False when a key could not be
    // written (the keys before it stay written, the others keep their values).
    bool writeChoices(const QString& kopruSettingIni) const;

    // The position to store for a bank chosen as `chosen`: its place in the
    // bank list the register sent (`listed`), "-1" when it is not there. When
    // no list came (the window never connected), the stored position of the
    // stored bank is kept.
    static QString bankPosition(const QStringList& listed, const QString& chosen, const QString& storedName,
                                const QString& storedIndex);
};
