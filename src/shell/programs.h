// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starting programs of the program folder without waiting for them. Goes
// through one replaceable starter so tests see what would be started.
namespace Programs {

using Starter = std::function<bool(const QString& path, const QStringList& arguments)>;
Starter setStarter(Starter starter);

// Starts the program at `path` ("vpn/varira.exe" style names also match the
// same name without ".exe"); false when it is missing or would not start.
bool start(const QString& path, const QStringList& arguments = {});

// Where an installed till keeps the programs only it starts (the register
// simulator): lib/kasapro of its prefix, seen from the till's own folder.
QString installedHelperDir(const QString& executableDir);
// The till is installed when that folder is there.
bool isInstalled(const QString& executableDir);

// A program the till starts for a program folder.
struct Helper {
    QString path;         // empty: there is none to start
    bool inFolder = false; // the folder's own copy, which serves the folder it lies in
    QString passedOver;   // a copy in the folder that an installed till does not use
};

// An installed till starts the package's program (from installedHelperDir,
// else beside itself), never a copy in the program folder: such a copy is
// left from an older set-up and would run old code. A till that is not
// installed starts the folder's copy, as a folder laid out with the till
// copied in always has.
Helper findHelper(const QString& name, const QString& programFolder, const QString& executableDir);

// findHelper for the running till; a copy passed over is said once on the
// log ("kasapro.programs").
Helper findHelper(const QString& name, const QString& programFolder);

} // namespace Programs
