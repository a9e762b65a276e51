// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/host_settings.h"

namespace {

// ODBC values holding ';', braces or edge spaces must be braced, or a
// password like "a;b" would end the value early.
QString odbcValue(const QString& value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}')
        && value.trimmed() == value;
    if (plain)
        return value;
    QString braced = value;
    braced.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + braced + u'}';
}

bool isOwnConnectionText(const QString& server)
{
    const QString s = server.trimmed();
    return s.startsWith(QLatin1String("Driver="), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive);
}

} // namespace

QString hostDatabaseName(const HostSettings& settings, HostDb db)
{
    switch (db) {
    case HostDb::Master:
        return settings.msql;
    case HostDb::Company:
        return settings.sql;
    case HostDb::Cari:
        break;
    }
    return QStringLiteral("ETA_TKM_CARI");
}

QString hostConnectionText(const HostSettings& settings, const QString& database)
{
    if (isOwnConnectionText(settings.server)) {
        QString text = settings.server.trimmed();
        text.replace(QStringLiteral("{DB}"), database);
        return text;
    }
    // FreeTDS takes "host\instance" and "host,port" in Server itself. Without
    // a fixed protocol version it probes versions one after another and a
    // silent server then outlasts the login time-out.
    return QStringLiteral("Driver=FreeTDS;Server=") + odbcValue(settings.server)
        + QStringLiteral(";TDS_Version=7.3;UID=") + odbcValue(settings.kuladi)
        + QStringLiteral(";PWD=") + odbcValue(settings.sifre)
        + QStringLiteral(";Database=") + odbcValue(database) + u';';
}

int hostTimeoutSeconds(HostDb db)
{
    return db == HostDb::Cari ? 5 : 4;
}
