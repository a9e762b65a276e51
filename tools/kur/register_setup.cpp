// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_setup.h"

#include "config/program_folder.h"
#include "config/setting_text.h"
#include "shell/inifile.h"

#include <QFile>

namespace RegisterSetup {

QStringList devices()
{
    return {QStringLiteral("1001-Yazarkasa A"), QStringLiteral("1002-Yazarkasa B")};
}

QStringList banks()
{
    return {QStringLiteral("Ziraat Bankası"), QStringLiteral("Garanti Bankası"), QStringLiteral("Akbank")};
}

QStringList departments()
{
    return {QStringLiteral("Temel Gıda %1"), QStringLiteral("Gıda %10"), QStringLiteral("Genel %20")};
}

// The simulator file is written first, and && skips the link file when it fails.
bool write(const QString& dir, bool registerOn)
{
    return writeSimulatorSettings(dir) && writeLinkSettings(dir, registerOn);
}

bool writeSimulatorSettings(const QString& dir)
{
    const ProgramFolder folder(dir);
    const QString simulator = folder.file(QStringLiteral("kasakopru.ini"));
    // The file is deleted first, so it ends up holding only the keys written here and nothing left
    // over from an earlier set-up.
    QFile::remove(simulator);
    auto sim = [&](const char* key, const QString& value) {
        return Ini::writeKey(QStringLiteral("kasakopru"), QString::fromLatin1(key), value, simulator);
    };
    return sim("cihazlar", devices().join(u';')) && sim("bankalar", banks().join(u';'))
        && sim("departmanlar", departments().join(u';')) && sim("kayipcihaz", QStringLiteral("0"))
        && sim("bekleyenfis", QStringLiteral("0")) && sim("sessiz", QStringLiteral("0"));
}

bool writeLinkSettings(const QString& dir, bool registerOn)
{
    const ProgramFolder folder(dir);
    const QString link = folder.kopruSettingIni();
    QFile::remove(link);
    auto key = [&](const QString& name, const QString& value) {
        return Ini::writeKey(QStringLiteral("kopru"), name, value, link);
    };
    // With registerOn off, "aktif" and "baryaz" get the off flag, the device is empty, and each
    // bank below gets an empty name, index -1 and an empty short name.
    bool ok = key(QStringLiteral("aktif"), flagText(registerOn)) && key(QStringLiteral("baryaz"), flagText(registerOn))
        && key(QStringLiteral("cihaz"), registerOn ? devices().first() : QString());
    // Writes banka1 to banka3 from banks() at positions 0–2, so banks() must hold at least three
    // names. The short name is the first word, so "Ziraat Bankası" becomes "Ziraat". A failed key
    // ends the loop and makes the whole result false.
    for (int k = 0; ok && k < 3; ++k) {
        const QString bank = QStringLiteral("banka") + QString::number(k + 1);
        ok = key(bank, registerOn ? banks().at(k) : QString())
            && key(bank + QStringLiteral("index"), registerOn ? QString::number(k) : QStringLiteral("-1"))
            && key(bank + QStringLiteral("tex"), registerOn ? banks().at(k).section(u' ', 0, 0) : QString());
    }
    return ok && key(QStringLiteral("giderp"), QStringLiteral("0"));
}

} // namespace RegisterSetup
