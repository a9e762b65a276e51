#include "register/register_settings.h"

#include "shell/inifile.h"

RegisterSettings RegisterSettings::read(const QString& kopruSettingIni)
{
    const QString section = QStringLiteral("kopru");
    auto key = [&](const QString& name) { return Ini::readKey(section, name, kopruSettingIni); };
    RegisterSettings s;
    s.aktif = key(QStringLiteral("aktif"));
    s.baryaz = key(QStringLiteral("baryaz"));
    s.cihaz = key(QStringLiteral("cihaz"));
    s.giderp = key(QStringLiteral("giderp"));
    for (int k = 0; k < 3; ++k) {
        const QString bank = QStringLiteral("banka") + QString::number(k + 1);
        s.bankIndex[k] = key(bank + QStringLiteral("index"));
        s.bankCaption[k] = key(bank + QStringLiteral("tex"));
    }
    return s;
}
