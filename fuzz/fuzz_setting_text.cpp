// SPDX-License-Identifier: GPL-3.0-or-later
// The settings-text decoders (font styles, list colours, column widths, the
// host code list) over arbitrary text. What they give back must be usable:
// sizes and widths not negative, colours inside 24 bits, a code list that
// writes back to the same text.
#include "config/setting_text.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

bool validColor(const std::optional<int>& c)
{
    return !c || (*c >= 0 && *c <= 0xffffff);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    FontStyle style{QStringLiteral("Tahoma"), 9, false};
    applyStyleText(text, style);
    if (style.size <= 0)
        std::abort();
    FontStyle again;
    applyStyleText(styleText(style), again);
    if (again.size != style.size || again.bold != style.bold)
        std::abort();

    const ListColors colors = parseListColors(text);
    if (!validColor(colors.background) || !validColor(colors.selection))
        std::abort();
    if (!validColor(parseColorNumber(text)))
        std::abort();

    for (const std::optional<int>& width : parseColumnWidths(text))
        if (width && *width < 0)
            std::abort();

    const QStringList codes = parseCodeList(text);
    if (parseCodeList(codeListText(codes)) != codes)
        std::abort();
    return 0;
}
