// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/setting_text.h"

#include "shell/numbers.h"

#include <cmath>
#include <limits>

namespace {
const QString kListSeparator = QStringLiteral("<1234>");

// A number of the text rounded to a whole one that is at least `minimum`;
// nothing for text that is not a number or a number that does not fit an int
// (which would wrap round to a negative size or width).
std::optional<int> roundedWhole(const QString& text, int minimum)
{
    const std::optional<double> v = Num::parse(text);
    // The negated comparison also refuses NaN, because any comparison with NaN is false. Values at
    // or above the int maximum are refused before rounding.
    if (!v || !(*v < std::numeric_limits<int>::max()))
        return std::nullopt;
    // lround rounds halves away from zero: "12.5" gives 13, while "0.4" gives 0, which the style
    // size's minimum of 1 then refuses.
    const long rounded = std::lround(*v);
    if (rounded < minimum)
        return std::nullopt;
    return static_cast<int>(rounded);
}
} // namespace

void applyStyleText(const QString& text, FontStyle& style)
{
    // For example, "<>Arial<>12<>1" splits into "", "Arial", "12" and "1". Element 0, the text
    // before the first "<>", is ignored.
    const QStringList parts = text.split(QStringLiteral("<>"));
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        style.name = parts.at(1);
    if (parts.size() > 2) {
        // A size under 1, or a size that is not a number, leaves the old size.
        if (const auto size = roundedWhole(parts.at(2), 1))
            style.size = *size;
    }
    if (parts.size() > 3 && !parts.at(3).isEmpty())
        style.bold = isOn(parts.at(3));
}

QString styleText(const FontStyle& style)
{
    return QStringLiteral("<>") + style.name + QStringLiteral("<>") + QString::number(style.size)
        + QStringLiteral("<>") + flagText(style.bold);
}

int colorNumber(int red, int green, int blue)
{
    // For example, red 255, green 128 and blue 0 give 255 + 32768 = 33023. rgbOf takes the three
    // bytes back apart.
    return red + 256 * green + 65536 * blue;
}

Rgb rgbOf(int n)
{
    // Only the low 24 bits count; any higher bits are dropped.
    return Rgb{n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff};
}

std::optional<int> parseColorNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Limits the value to the 24 bits that three colour bytes fill: 0 to 16777215.
    if (!ok || v < 0 || v > 0xffffff)
        return std::nullopt;
    return static_cast<int>(v);
}

ListColors parseListColors(const QString& text)
{
    const QStringList parts = text.split(kListSeparator);
    ListColors colors;
    // Split always yields at least one part. An empty text gives one empty part, so the background
    // stays unset and the selection is never touched.
    colors.background = parseColorNumber(parts.value(0));
    if (parts.size() > 1)
        colors.selection = parseColorNumber(parts.at(1));
    return colors;
}

QString listColorsText(int background, int selection)
{
    return listColorsText(QString::number(background), QString::number(selection));
}

QString listColorsText(const QString& background, const QString& selection)
{
    return background + kListSeparator + selection;
}

QList<std::optional<int>> parseColumnWidths(const QString& text)
{
    QList<std::optional<int>> widths;
    const QStringList parts = text.split(u'-');
    // Element 0, the text before the first '-', is empty in texts that columnWidthsText makes, so
    // it is skipped; "-80-120" gives widths 80 and 120.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // A minimum of 0 lets a column width of zero through; a negative or non-numeric width is
        // left unset.
        widths.append(roundedWhole(parts.at(i), 0));
    }
    return widths;
}

QString columnWidthsText(const QList<int>& widths)
{
    QString out;
    for (int w : widths)
        out += u'-' + QString::number(w);
    return out;
}

QStringList parseCodeList(const QString& text)
{
    QStringList codes = text.split(kListSeparator);
    // Each code is followed by the separator, so the split leaves one empty element at the end.
    // Dropping it turns "A<1234>B<1234>" into A and B, and an empty text into an empty list.
    if (!codes.isEmpty() && codes.last().isEmpty())
        codes.removeLast();
    return codes;
}

QString codeListText(const QStringList& codes)
{
    QString out;
    for (const QString& c : codes)
        out += c + kListSeparator;
    return out;
}

QString nineDigits(const QString& text)
{
    bool ok = false;
    // Only checks that the text is an unsigned number: "42" becomes "000000042". A number longer
    // than nine digits stays whole, because rightJustified does not truncate by default.
    text.toULongLong(&ok);
    return ok ? text.rightJustified(9, u'0') : text;
}

QString numberFieldProblem(const QString& caption, const QString& text, bool emptyAllowed)
{
    const QString t = text.trimmed();
    // A text of only spaces counts as empty.
    if (t.isEmpty()) {
        if (emptyAllowed)
            return QString();
        return QStringLiteral("\"") + caption + QStringLiteral("\" boş bırakılamaz: bir sayı yazınız.");
    }
    for (QChar c : t) {
        // Digits only, so a sign, a decimal point or a thousands separator is refused. The message
        // quotes the text as typed, before trimming.
        if (c < u'0' || c > u'9')
            return QStringLiteral("\"") + caption + QStringLiteral("\" alanına yalnızca rakam yazılabilir: ") + text;
    }
    return QString();
}
