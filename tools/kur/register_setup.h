// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The register simulator's kasakopru.ini and the till's kopruSetting.ini.
namespace RegisterSetup {

// The simulator's demo register.
QStringList devices();
QStringList banks();
QStringList departments();

// Writes both files into the program folder `dir`. With `registerOn` the
// till's link is switched on with the simulator's first device and its
// three banks, so the till pairs at start; otherwise the link is off.
bool write(const QString& dir, bool registerOn);
// The two files one by one.
bool writeSimulatorSettings(const QString& dir);
bool writeLinkSettings(const QString& dir, bool registerOn);

} // namespace RegisterSetup
