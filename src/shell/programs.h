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

} // namespace Programs
