// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

// Keystroke filters of the number fields: Backspace always passes, any
// other character outside the set is dropped (Enter and the other control
// characters included).
enum class KeyFilter {
    DigitsOnly, // "0123456789"
    DigitsAndComma, // "0123456789,"
    DigitsAndDot,  // "0123456789."
};

bool keyPasses(KeyFilter filter, QChar c);
