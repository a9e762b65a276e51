// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The host database settings of data.dbs table `server`, row '1'.
struct HostSettings {
    QString server;   // SQL Server name ("host", "host\instance", "host,port"), or an ODBC text of its own
    QString sql;      // company database
    QString msql;     // master database
    QString kuladi;   // user
    QString sifre;    // password
};

// The three host databases: master (VAT table), company (lookups, staff)
// and the customer database "ETA_TKM_CARI".
enum class HostDb { Master, Company, Cari };

// The database name a connection opens.
QString hostDatabaseName(const HostSettings& settings, HostDb db);

// The ODBC connection text for one database. A `server` that begins with
// "Driver=" or "DSN=" is used as it is, with every "{DB}" replaced by the
// database name; otherwise the text reaches SQL Server through FreeTDS.
QString hostConnectionText(const HostSettings& settings, const QString& database);

// Login and query time-out in seconds of each connection.
int hostTimeoutSeconds(HostDb db);
