// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Amounts printed in Turkish words on invoices.
namespace AmountWords {

// The text that stands where the words would be when the value is not a number.
inline constexpr char16_t kNotANumber[] = u"GİRİLEN DEĞER SAYI DEĞİL!";

// sayiyazi: a text of at most 15 decimal digits in Turkish words, written
// together, first letter upper-cased by Turkish rules ("İkibin"); "Sıfır"
// for zero. False (and no words) for a longer text or one with other characters.
bool numberInWords(const QString& digits, QString* words, QString* error);

// tutaryazi: "Eksi " for a negative value, the whole part in words, the
// unit, and the cents in words with the sub-unit when they are not zero,
// each followed by a space. A value that is not a number gives kNotANumber.
// False when the whole part has more than 15 digits.
bool amountInWords(const QString& value, const QString& unit, const QString& subUnit, QString* words,
                   QString* error);

} // namespace AmountWords
