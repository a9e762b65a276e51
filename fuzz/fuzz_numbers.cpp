// SPDX-License-Identifier: GPL-3.0-or-later
// The Turkish number reader over arbitrary text, and the formatters over
// whatever it reads: a number that was read must format and read back.
#include "shell/numbers.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Num::parseOr(text, 0);
    Num::parseInt(text);
    const std::optional<double> value = Num::parse(text);
    if (!value)
        return 0;
    if (!std::isfinite(*value))
        std::abort(); // a reader result must be a real number
    const QString amount = Num::amount(*value);
    const QString ungrouped = Num::ungrouped(*value);
    Num::fixed(*value, 2, 3, u'.');
    Num::plain(*value);
    // What the program writes, it reads again (to four decimals).
    const std::optional<double> again = Num::parse(amount);
    if (!again || Num::parse(ungrouped) != again)
        std::abort();
    if (std::fabs(*again - *value) > 0.0000501 * std::fmax(1.0, std::fabs(*value)))
        std::abort();
    return 0;
}
