// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/filters.h"

bool keyPasses(KeyFilter filter, QChar c)
{
    // Backspace passes under every filter, so entered text can always be corrected.
    if (c == u'\b')
        return true;
    if (c >= u'0' && c <= u'9')
        return true;
    switch (filter) {
    case KeyFilter::DigitsOnly: return false;
    case KeyFilter::DigitsAndComma: return c == u',';
    case KeyFilter::DigitsAndDot: return c == u'.';
    }
    // Reached only for a KeyFilter value outside the three named ones.
    return false;
}
