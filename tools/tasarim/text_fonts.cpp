// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

bool isTextFont(const QString& family)
{
    if (QFontDatabase::isPrivateFamily(family) || QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
        return false;
    QFont font(family);
    font.setPointSizeF(10);
    const QRawFont raw = QRawFont::fromFont(font);
    // Another font standing in for a missing one does not count.
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    static const QString kLetters = QStringLiteral("AaZz0123456789,.ÇçĞğİıÖöŞşÜü");
    for (QChar c : kLetters) {
        if (!raw.supportsCharacter(c))
            return false;
    }
    return true;
}

QStringList textFontFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (isTextFont(family))
            families.append(family);
    }
    return families;
}
