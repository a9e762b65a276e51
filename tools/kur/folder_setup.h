// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Lays out a complete program folder: stores with their first rows, the
// parameter files, the folders, a demo shop's products and customers and
// the sounds. The till itself never creates any of these.
struct SetupOptions {
    QString registerName = QStringLiteral("001");
    QDate today;              // receipt numbering date; empty means the clock's today
    bool demoData = true;     // products and customers of the demo shop
    // A folder that is not empty is refused, unless:
    bool complete = false;    // only what is missing is laid out; every file there stays as it is
    bool overwrite = false;   // every file is laid out anew: throw-away folders of tests and
                              // benchmarks only, the kur tool never offers it
    bool demoHost = false;    // demo host databases in demo-host/, reached through ODBC
    QStringList programs;     // executables copied into the folder (see programNameInFolder)
    bool registerOn = false;  // the till pairs with the register simulator at start
};

// What a set-up did, by names relative to the folder.
struct SetupReport {
    QStringList kept;         // there already, left as they were
    QStringList written;      // laid out now
    QStringList programsLeft; // program copies there that were not replaced
};

// False with what went wrong in `error` (in Turkish).
bool setupProgramFolder(const QString& dir, const SetupOptions& options, QString* error = nullptr,
                        SetupReport* report = nullptr);

// The program copies a folder may hold (a till that is not installed works with them).
QStringList programNamesInFolder();

// The name a program gets in the folder: its build name, also when it is
// copied from an installation ("/usr/bin/kasapro-kasakopru" is "kasakopru").
QString programNameInFolder(const QString& program);

// A short mono 16-bit PCM WAV tone.
QByteArray makeToneWav(int frequencyHz, int milliseconds);
