// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The LIKE pattern of a search text: upper-cased by Turkish rules, `%`, `_`
// and the escape character taken literally (bound with ESCAPE '\'), wrapped
// in `%` so that it matches anywhere in the value.
QString containsPattern(const QString& text);
