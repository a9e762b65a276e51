// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/search_pattern.h"

#include "shell/textcodec.h"

// Example: "50%" becomes "%50\%%", because %, _ and backslash each get a backslash before them.
QString containsPattern(const QString& text)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : TextCodec::trUpper(text)) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}
