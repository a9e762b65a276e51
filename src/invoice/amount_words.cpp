// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/amount_words.h"

#include "shell/numbers.h"
#include "shell/textcodec.h"

#include <cmath>

namespace {

// Indexed by a digit value 0 to 9; index 0 is empty so a zero digit adds no word.
const char16_t* const kOnes[] = {u"", u"bir", u"iki", u"üç", u"dört", u"beş", u"altı", u"yedi", u"sekiz", u"dokuz"};
const char16_t* const kTens[] = {u"", u"on", u"yirmi", u"otuz", u"kırk", u"elli", u"altmış", u"yetmiş", u"seksen",
                                 u"doksan"};
// One name per three-digit group of the 15-digit padded number, highest group first; the last
// group has no name.
const char16_t* const kGroups[] = {u"trilyon", u"milyar", u"milyon", u"bin", u""};

constexpr int kMaxDigits = 15;

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace AmountWords {

bool numberInWords(const QString& digits, QString* words, QString* error)
{
    // An empty text passes both checks, pads to all zeros and comes out as "Sıfır".
    if (digits.size() > kMaxDigits)
        return fail(error, QStringLiteral("Sayı yazıya çevrilemedi, en çok 15 basamak olabilir: ") + digits);
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return fail(error, QStringLiteral("Sayı yazıya çevrilemedi, rakam değil: ") + digits);
    }
    // Padding to 15 digits gives five fixed groups of three: "2000" becomes twelve zeros then
    // "2000", so group 3 is "002" and gives "ikibin".
    const QString padded = digits.rightJustified(kMaxDigits, u'0');
    QString result;
    for (int g = 0; g < 5; ++g) {
        const int h = padded.at(g * 3).digitValue();
        const int t = padded.at(g * 3 + 1).digitValue();
        const int o = padded.at(g * 3 + 2).digitValue();
        QString group;
        // One hundred is "yüz" alone, not "biryüz"; other hundreds put the digit word in front.
        if (h == 1)
            group = QStringLiteral("yüz");
        else if (h > 1)
            group = QString::fromUtf16(kOnes[h]) + QStringLiteral("yüz");
        group += QString::fromUtf16(kTens[t]) + QString::fromUtf16(kOnes[o]);
        // An all-zero group gets no group name, so "1000000" gives "birmilyon" with no empty
        // "bin".
        if (!group.isEmpty())
            group += QString::fromUtf16(kGroups[g]);
        // A thousands group of exactly one is "bin" alone: "1000" gives "Bin", while "1001000"
        // keeps "birmilyon".
        if (g == 3 && group == u"birbin")
            group = QStringLiteral("bin");
        result += group;
    }
    if (result.isEmpty())
        result = QStringLiteral("sıfır");
    if (words)
        *words = TextCodec::trUpper(result.left(1)) + result.mid(1);
    return true;
}

bool amountInWords(const QString& value, const QString& unit, const QString& subUnit, QString* words,
                   QString* error)
{
    // Text that does not parse, or an infinite value, is not an error: the words become
    // kNotANumber and the call succeeds.
    const std::optional<double> number = Num::parse(value);
    if (!number || !std::isfinite(*number)) {
        if (words)
            *words = QString::fromUtf16(kNotANumber);
        return true;
    }
    // The slicing below takes the last three characters as a separator and two cent digits: for
    // 1234.5, a text such as "1234.50" gives whole "1234" and cents "50".
    const QString fixed = Num::fixed(std::fabs(*number), 1, 2);
    const QString whole = fixed.left(fixed.size() - 3);
    const QString cents = fixed.right(2);
    QString wholeWords;
    if (!numberInWords(whole, &wholeWords, error))
        return false;
    // The sign comes from the parsed value because the fixed text was made from its absolute
    // value; 0.50 with "TL." and "Kuruş" gives "Sıfır TL. Elli Kuruş " with a trailing space.
    QString result = (*number < 0 ? QStringLiteral("Eksi ") : QString()) + wholeWords + u' ' + unit + u' ';
    // Zero cents add neither words nor the sub-unit.
    if (cents != u"00") {
        QString centWords;
        if (!numberInWords(cents, &centWords, error))
            return false;
        result += centWords + u' ' + subUnit + u' ';
    }
    if (words)
        *words = result;
    return true;
}

} // namespace AmountWords
