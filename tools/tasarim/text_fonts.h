// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The installed font families an invoice can be printed in: those that
// draw every letter of Turkish and the digits themselves. Symbol and
// pictogram fonts (which would print an amount as arrows and ticks) are
// left out.
QStringList textFontFamilies();

// Whether `family` is installed and draws Turkish text and digits itself.
bool isTextFont(const QString& family);
