// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "folder_setup.h"

#include <QtGlobal>

// A program folder laid out in `dir` by kur's own code, over whatever is
// there. On failure the reason is printed and the answer is false.
inline bool layOutProgramFolder(const QString& dir, SetupOptions options = {})
{
    options.overwrite = true;
    QString error;
    if (!setupProgramFolder(dir, options, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}
