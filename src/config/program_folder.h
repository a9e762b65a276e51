// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The stores of a program folder, by their fixed names (letter case kept).
class ProgramFolder {
public:
    // The folder path is kept exactly as given, and every store path below is built from it
    // through file().
    explicit ProgramFolder(QString dir) : m_dir(std::move(dir)) {}

    const QString& dir() const { return m_dir; }
    // Joins the folder, one '/' and the name; for example, folder "C:/kasa" and name "URUN.dbs"
    // give "C:/kasa/URUN.dbs". A trailing separator on the folder is not removed.
    QString file(const QString& name) const { return m_dir + u'/' + name; }

    QString dataDbs() const { return file(QStringLiteral("data.dbs")); }
    QString fisDbs() const { return file(QStringLiteral("Fis.dbs")); }
    QString urunDbs() const { return file(QStringLiteral("URUN.dbs")); }
    QString cariDbs() const { return file(QStringLiteral("cari.dbs")); }
    QString paramTkm() const { return file(QStringLiteral("param.tkm")); }
    QString iadeParamTkm() const { return file(QStringLiteral("iadeparam.tkm")); }
    QString sifreTkm() const { return file(QStringLiteral("sifre.tkm")); }
    QString okcSonFisTkm() const { return file(QStringLiteral("okcsonfis.tkm")); }
    QString kopruSettingIni() const { return file(QStringLiteral("kopruSetting.ini")); }
    QString sndOn() const { return file(QStringLiteral("sndon.sun")); }
    QString sndOff() const { return file(QStringLiteral("sndoff.sun")); }
    QString haraketDir() const { return file(QStringLiteral("haraket")); }
    QString posfisDir() const { return file(QStringLiteral("posfis")); }
    // A name with its own '/' reaches a subfolder: "Tsrm/default" and "Tsrm/Tsrm" both lie under
    // "Tsrm" in the folder.
    QString tsrmDefaultDir() const { return file(QStringLiteral("Tsrm/default")); }
    QString tsrmDir() const { return file(QStringLiteral("Tsrm/Tsrm")); }

private:
    QString m_dir;
};
