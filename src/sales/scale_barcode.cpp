// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/scale_barcode.h"

namespace {

// Empty text counts as not all digits, so parse() skips an empty prefix instead of letting it
// match every barcode.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

bool ScaleBarcode::hasValidCheckDigit(const QString& barcode)
{
    if (barcode.size() != 13 || !allDigits(barcode))
        return false;
    // Weights 1 and 3 from the left over the first twelve digits.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (barcode.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    // The check digit makes the weighted sum a multiple of ten: a sum of 87 needs (10 - 7) % 10 =
    // 3, and a sum of 90 needs 0.
    return (10 - sum % 10) % 10 == barcode.at(12).unicode() - u'0';
}

std::optional<ScaleBarcode> ScaleBarcode::parse(const QString& barcode, const ScaleSettings& settings)
{
    if (!settings.active || !hasValidCheckDigit(barcode))
        return std::nullopt;
    // The first listed prefix that fits wins, so the order of settings.prefixes decides between
    // overlapping prefixes.
    for (const QString& prefix : settings.prefixes) {
        if (!allDigits(prefix) || !barcode.startsWith(prefix))
            continue;
        // For example, prefix "27" (2) + 5 code digits + 5 value digits + 1 check digit = 13.
        if (prefix.size() + settings.codeDigits + settings.valueDigits + 1 != 13)
            continue; // a layout that does not fill the 13 digits reads nothing
        ScaleBarcode label;
        label.m_code = barcode.mid(prefix.size(), settings.codeDigits);
        // Leading zeros drop here: "01250" gives 1250.
        label.m_value = barcode.mid(prefix.size() + settings.codeDigits, settings.valueDigits).toLongLong();
        label.m_priceLabel = settings.priceLabel;
        return label;
    }
    return std::nullopt;
}
