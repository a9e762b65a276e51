// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "demo_host.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The ODBC drivers registered with the driver manager ("SQLite3", "FreeTDS").
inline bool odbcDriverRegistered(const QString& name)
{
    QProcess p;
    p.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
    if (!p.waitForFinished(10000))
        return false;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n').contains(u'[' + name + u']');
}

// Runs statements on a fixture host database file, outside the ODBC road.
inline bool changeFixture(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : statements)
            ok = ok && q.exec(s);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}
