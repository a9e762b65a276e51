// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_settings.h"

#include "shell/inifile.h"

namespace {

// Every key this file reads or writes lives in this one section.
const QString kSection = QStringLiteral("kopru");

QString bankKey(int k)
{
    // k runs from 0 to 2, naming banka1 to banka3.
    return QStringLiteral("banka") + QString::number(k + 1);
}

} // namespace

RegisterSettings RegisterSettings::read(const QString& kopruSettingIni)
{
    auto key = [&](const QString& name) { return Ini::readKey(kSection, name, kopruSettingIni); };
    RegisterSettings s;
    s.aktif = key(QStringLiteral("aktif"));
    s.baryaz = key(QStringLiteral("baryaz"));
    s.cihaz = key(QStringLiteral("cihaz"));
    s.giderp = key(QStringLiteral("giderp"));
    // Each bank has three keys built from its base name; k=0 reads banka1, banka1index and
    // banka1tex.
    for (int k = 0; k < 3; ++k) {
        s.bankName[k] = key(bankKey(k));
        s.bankIndex[k] = key(bankKey(k) + QStringLiteral("index"));
        s.bankCaption[k] = key(bankKey(k) + QStringLiteral("tex"));
    }
    return s;
}

bool RegisterSettings::writeKey(const QString& kopruSettingIni, const QString& key, const QString& value)
{
    return Ini::writeKey(kSection, key, value, kopruSettingIni);
}

bool RegisterSettings::writeChoices(const QString& kopruSettingIni) const
{
    auto write = [&](const QString& key, const QString& value) { return writeKey(kopruSettingIni, key, value); };
    // The && chain stops at the first failed write, so later keys stay unwritten; baryaz and
    // giderp are read but never written here.
    bool ok = write(QStringLiteral("aktif"), aktif) && write(QStringLiteral("cihaz"), cihaz);
    for (int k = 0; ok && k < 3; ++k) {
        ok = write(bankKey(k), bankName[k]) && write(bankKey(k) + QStringLiteral("index"), bankIndex[k])
            && write(bankKey(k) + QStringLiteral("tex"), bankCaption[k]);
    }
    return ok;
}

QString RegisterSettings::bankPosition(const QStringList& listed, const QString& chosen, const QString& storedName,
                                       const QString& storedIndex)
{
    // With no list, the stored index stands only if the stored name was chosen, otherwise "-1".
    // With a list, the chosen entry's position is used, and indexOf gives -1 when it is absent;
    // for example, listed A, B with B chosen gives "1".
    if (listed.isEmpty())
        return chosen == storedName ? storedIndex : QStringLiteral("-1");
    return QString::number(listed.indexOf(chosen));
}
