// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/scale_settings.h"

#include "config/setting_text.h"
#include "shell/inifile.h"
#include "shell/numbers.h"

#include <array>
#include <utility>

namespace {

// Every scale key is read from and written to this one section of param.tkm.
const QString kSection = QStringLiteral("terazi");

// Reads one key of the section and trims it, so " 1 " counts as on and a blank value reads as
// empty, which the callers treat as missing.
QString key(const char* name, const QString& paramTkm)
{
    return Ini::readKey(kSection, QString::fromLatin1(name), paramTkm).trimmed();
}

using KeyTexts = std::array<std::pair<const char*, QString>, 5>;

// Gives the five keys in a fixed order with their texts as written. writeChanges compares two of
// these arrays position by position, so both must come from this function.
KeyTexts keyTexts(const ScaleSettings& s)
{
    return {{
        {"aktif", flagText(s.active)},
        {"onekler", ScaleSettings::prefixesText(s.prefixes)},
        {"kodboy", QString::number(s.codeDigits)},
        {"degerboy", QString::number(s.valueDigits)},
        {"deger", s.priceLabel ? QStringLiteral("fiyat") : QStringLiteral("agirlik")},
    }};
}

} // namespace

ScaleSettings ScaleSettings::read(const QString& paramTkm)
{
    ScaleSettings s;
    // Unlike the other keys, aktif has no default to keep: any text but "1", a missing key
    // included, switches the scale off.
    s.active = isOn(key("aktif", paramTkm));
    // An empty onekler keeps the default 27;28;29, but a text of only ";" parses to an empty list,
    // which replaces the defaults.
    if (const QString prefixes = key("onekler", paramTkm); !prefixes.isEmpty())
        s.prefixes = parsePrefixes(prefixes);
    // A width of zero, a negative width or a non-numeric text keeps the default of 5 digits, and
    // so does degerboy below.
    if (const auto n = Num::parseInt(key("kodboy", paramTkm)); n && *n > 0)
        s.codeDigits = *n;
    if (const auto n = Num::parseInt(key("degerboy", paramTkm)); n && *n > 0)
        s.valueDigits = *n;
    // Only "fiyat", in any letter case, selects price labels; anything else, a missing key
    // included, means weight.
    s.priceLabel = key("deger", paramTkm).compare(QStringLiteral("fiyat"), Qt::CaseInsensitive) == 0;
    return s;
}

QStringList ScaleSettings::parsePrefixes(const QString& text)
{
    QStringList prefixes;
    for (const QString& p : text.split(u';', Qt::SkipEmptyParts))
        prefixes.append(p.trimmed());
    return prefixes;
}

QString ScaleSettings::prefixesText(const QStringList& prefixes)
{
    return prefixes.join(u';');
}

bool ScaleSettings::writeDefaults(const QString& paramTkm, QString* error)
{
    // A default-constructed ScaleSettings supplies the values. Writing stops at the first key that
    // fails, and the keys written before it stay written.
    for (const auto& [name, value] : keyTexts(ScaleSettings{})) {
        if (!Ini::writeKey(kSection, QString::fromLatin1(name), value, paramTkm, error))
            return false;
    }
    return true;
}

bool ScaleSettings::writeChanges(const ScaleSettings& before, const ScaleSettings& after, const QString& paramTkm,
                                 QString* error)
{
    const KeyTexts old = keyTexts(before);
    const KeyTexts now = keyTexts(after);
    // Index i names the same key in both arrays. A key whose text is unchanged is skipped, and the
    // first failing write ends the loop.
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].second != old[i].second
            && !Ini::writeKey(kSection, QString::fromLatin1(now[i].first), now[i].second, paramTkm, error))
            return false;
    }
    return true;
}
