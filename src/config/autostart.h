// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Starting together with the user's session. On Linux an XDG autostart
// entry ~/.config/autostart/KASAPRO.desktop; on Windows the value KASAPRO
// under HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run.
namespace Autostart {

QString entryPath();
bool enable(const QString& program, QString* error);
// Removing an entry that is not there succeeds.
bool disable(QString* error);
bool isEnabled();
// The entry's text for `program` (Linux).
QByteArray desktopEntry(const QString& program);

} // namespace Autostart
