// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the till's command line asks for, read before any window exists so
// that --help and --version answer without a display and leave no lock.
struct StartRequest {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    QString folder; // the program folder named by --klasor or KASAPRO_KLASOR, absolute
    bool folderFromEnvironment = false;
    QString error;  // for Fail, in Turkish
};

// `arguments` without the program's own name. Options the till does not know
// stay for Qt's own (-platform, -style ...). --klasor wins over the
// environment's `environmentFolder`.
StartRequest readStartRequest(const QStringList& arguments, const QString& environmentFolder);

QString startHelpText();
// "kasapro 3.03"
QString versionLine(const QString& program);

namespace StartFolder {

// A folder the till can work on holds its settings store or its parameter
// file (a folder with one of them missing is still the shop's, and the till
// says which one is missing).
bool isProgramFolder(const QString& dir);

// The folder to start on: the one asked for; else the executable's own
// folder when it is a program folder (a folder laid out with a copy of the
// till); else the last folder used when it still is one. Empty: ask the user.
QString pick(const StartRequest& request, const QString& executableDir, const QString& lastUsed);

// The last folder used, kept in the user's config (`configDir`/kasapro/klasor).
QString configFile(const QString& configDir);
QString readLastUsed(const QString& configDir);
bool writeLastUsed(const QString& configDir, const QString& folder, QString* error = nullptr);
// Remembers a folder the till has opened, when it is a program folder: an
// empty or wrong folder named once never replaces the one remembered, so
// the launcher still finds the shop's. False when nothing was written.
bool rememberOpened(const QString& configDir, const QString& folder, QString* error = nullptr);

// The set-up tool beside the executable: "kur" in a build, "kasapro-kur"
// when installed. Empty when neither is there.
QString setupTool(const QString& executableDir);

} // namespace StartFolder
