// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QString>
#include <QStringList>

// The layout designer kasapro-tasarim, started from the till's menus on the
// sales invoice layout of the program folder.
namespace LayoutDesigner {

QString programName();

// The installed till's own designer; a till that is not installed takes the
// designer beside it in the program folder, else the one on the PATH; empty
// when there is none.
QString findProgram(const ProgramFolder& folder);

// What the designer is started with: the program folder, and the layout the
// plain sales invoice uses when its selection file names one.
QStringList arguments(const ProgramFolder& folder);

// Starts the designer without waiting for it; false with a message for the
// cashier when it is missing or would not start.
bool start(const ProgramFolder& folder, QString* error);

} // namespace LayoutDesigner
