// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The demo host accounting database: SQLite files <dir>/demo-host/<DB>.db
// for the master database, the company database and "ETA_TKM_CARI", with
// the host tables the till reads, reached through the SQLite ODBC driver.
// Lays the files out for the master and company database names the demo's
// `server` row holds; false with what went wrong in `error` (in Turkish).
bool makeDemoHost(const QString& dir, const QString& master, const QString& company, QString* error = nullptr);

// The `server` text that reaches them: "Driver=SQLite3;Database=<dir>/demo-host/{DB}.db".
QString demoHostServer(const QString& dir);
