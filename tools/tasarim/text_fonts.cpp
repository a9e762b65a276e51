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
    for (QString family : QFontDatabase::families(QFontDatabase::Latin)) {
        // A layout names the family alone ("C059"), not the maker the system lists beside it.
        const qsizetype maker = family.indexOf(QStringLiteral(" ["));
        if (maker > 0)
            family.truncate(maker);
        if (!families.contains(family) && isTextFont(family))
            families.append(family);
    }
    return families;
}
