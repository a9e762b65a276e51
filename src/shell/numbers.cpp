// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The value as a decimal digit string with 15 significant digits, the way the
// workstation sees a double before it formats it; rounding then works on
// these digits, so 1.00005 rounds up as the cashier expects.
struct Decimal {
    bool negative = false;
    QString digits;  // without leading zeros, may be empty for zero
    int pointPos = 0; // number of digits before the decimal point
};

// Writes the magnitude with "%.14e", one digit before the point and fourteen after, so a finite
// non-zero value gives 15 digits: 12.345 gives "123450000000000" with pointPos 2 (exponent 1 plus
// one). Zero and non-finite values come back as the positive default.
Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf = "d.dddddddddddddde[+-]xx"
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'e');
    const int exponent = s.mid(e + 1).toInt();
    QString mantissa = s.left(e);
    mantissa.remove(u'.');
    d.digits = mantissa;
    d.pointPos = exponent + 1;
    return d;
}

// Rounds half away from zero to `decimals` places; returns integer and
// fraction digit strings (fraction exactly `decimals` long).
void roundDecimal(const Decimal& d, int decimals, QString& intPart, QString& fracPart)
{
    QString digits = d.digits;
    int point = d.pointPos;
    // Make the digit string cover [point - ..., point + decimals].
    if (point < 0) {
        // Leading zeros for a value below 0.1: 0.004 has pointPos -2 and becomes "00400..." with
        // the point at 0.
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    const int keep = point + decimals;
    // Pads with zeros so the digit after the last kept one exists, as for 1e20 to two decimals,
    // where keep is 23 against 15 digits.
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), u'0');
    // Only the first dropped digit decides, half away from zero since the sign is kept apart:
    // 12.345 to two places has keep 4, digit '5', and "1234" becomes "1235".
    bool roundUp = digits.at(keep) >= u'5';
    QString kept = digits.left(keep);
    if (roundUp) {
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept.at(i) == u'9') {
                kept[i] = u'0';
                --i;
            } else {
                kept[i] = QChar(kept.at(i).unicode() + 1);
                break;
            }
        }
        // A carry past the first digit adds a digit: 9.995 to two places turns "999" into "000",
        // then "1000" with the point moved to 2, giving "10" and "00".
        if (i < 0) {
            kept.prepend(u'1');
            ++point;
        }
    }
    intPart = kept.left(point);
    fracPart = kept.mid(point);
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
}

bool allZero(const QString& s)
{
    for (QChar c : s)
        if (c != u'0')
            return false;
    return true;
}

// Puts a point before each group of three counted from the right: "1234567" gives "1.234.567".
QString group(const QString& intPart)
{
    QString out;
    const qsizetype n = intPart.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += intPart.at(i);
    }
    return out;
}

QString twoToFourDecimals(double value, bool grouped)
{
    QString intPart, frac;
    const Decimal d = toDecimal(value);
    roundDecimal(d, 4, intPart, frac);
    // Trailing zeros past the second decimal go: 12.5 gives "5000", then "50"; 12.34567 rounds to
    // "3457" and keeps all four.
    while (frac.size() > 2 && frac.endsWith(u'0'))
        frac.chop(1);
    // A value that rounds to all zeros, such as -0.00001, is written without the minus sign.
    const bool negative = d.negative && !(allZero(intPart) && allZero(frac));
    return (negative ? QStringLiteral("-") : QString()) + (grouped ? group(intPart) : intPart) + u',' + frac;
}

} // namespace

namespace Num {

QString amount(double value)
{
    return twoToFourDecimals(value, true);
}

QString money(double value)
{
    QString intPart, frac;
    const Decimal d = toDecimal(value);
    roundDecimal(d, 2, intPart, frac);
    const bool negative = d.negative && !(allZero(intPart) && allZero(frac));
    return (negative ? QStringLiteral("-") : QString()) + group(intPart) + u',' + frac;
}

QString ungrouped(double value)
{
    return twoToFourDecimals(value, false);
}

QString plain(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const Decimal d = toDecimal(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString digits = d.digits;
    while (digits.endsWith(u'0'))
        digits.chop(1);
    const int point = d.pointPos;
    QString sign = d.negative ? QStringLiteral("-") : QString();
    if (point > 15 || point < -4) {
        // Very large or very small: mantissa and exponent, as "1,5E+16".
        QString m = digits.left(1);
        if (digits.size() > 1)
            m += u',' + digits.mid(1);
        // 1.5e16 has point 17, so its exponent is 16 and it shows as "1,5E+16".
        const int exp = point - 1;
        return sign + m + u'E' + (exp < 0 ? u'-' : u'+') + QString::number(std::abs(exp)).rightJustified(2, u'0');
    }
    QString intPart, frac;
    // Three cases by where the point falls: 0.05 (digits "5", point -1) gives "0,05"; 300 (digits
    // "3", point 3) gives "300"; 2.5 gives "2,5".
    if (point <= 0) {
        intPart = QStringLiteral("0");
        frac = QString(-point, u'0') + digits;
    } else if (digits.size() <= point) {
        intPart = digits + QString(point - digits.size(), u'0');
    } else {
        intPart = digits.left(point);
        frac = digits.mid(point);
    }
    return sign + intPart + (frac.isEmpty() ? QString() : u',' + frac);
}

QString pad(qint64 value, int digits)
{
    // The sign goes in front of the zeros: pad(-42, 4) gives "-0042".
    QString s = QString::number(value < 0 ? -value : value).rightJustified(digits, u'0');
    return value < 0 ? u'-' + s : s;
}

QString fixed(double value, int intDigits, int decimals, QChar point)
{
    QString intPart, frac;
    const Decimal d = toDecimal(value);
    roundDecimal(d, decimals, intPart, frac);
    const bool negative = d.negative && !(allZero(intPart) && allZero(frac));
    // Zeros pad only the integer part; with decimals 0 no separator is written.
    QString s = intPart.rightJustified(intDigits, u'0');
    if (decimals > 0)
        s += point + frac;
    return negative ? u'-' + s : s;
}

namespace {

// The sign and digits of Turkish number text, a point where the decimal
// comma stood; nullopt when the text is not a number.
std::optional<std::pair<bool, QString>> numberDigits(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    QString digits;
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits count; other Unicode digits make the text not a number.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            anyDigit = true;
        } else if (c == u'.' && !inFraction && anyDigit) {
            continue; // thousands grouping
        } else if (c == u',' && !inFraction) {
            digits += u'.';
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    return std::pair{negative, digits};
}

} // namespace

std::optional<double> parse(const QString& text)
{
    const auto read = numberDigits(text);
    if (!read)
        return std::nullopt;
    bool ok = false;
    const double v = read->second.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The sign is applied here because the digit string holds none.
    return read->first ? -v : v;
}

std::optional<ExactNumber> parseExact(const QString& text)
{
    const auto read = numberDigits(text);
    if (!read)
        return std::nullopt;
    QString digits = read->second;
    int decimals = 0;
    // Trailing zeros are dropped only when there is a point, and stop at it, so "100" stays 100
    // and "10,0" keeps "10"; "12,500" gives units 125 with decimals 1.
    if (const qsizetype point = digits.indexOf(u'.'); point >= 0) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        decimals = static_cast<int>(digits.size() - point - 1);
        digits.remove(point, 1);
    }
    qsizetype first = 0;
    // Leading zeros go but the last digit stays: "0,05" becomes "005" and then "5" with decimals
    // 2, and "0,00" ends as "0".
    while (first < digits.size() - 1 && digits.at(first) == u'0')
        ++first;
    digits = digits.mid(first);
    if (digits.isEmpty())
        return ExactNumber{0, 0};
    // Eighteen digits stay below 10^18, under the qint64 limit of about 9.2 × 10^18.
    if (digits.size() > 18)
        return std::nullopt; // more digits than 64 bits hold exactly
    ExactNumber n{digits.toLongLong(), decimals};
    if (read->first)
        n.units = -n.units;
    return n;
}

double parseOr(const QString& text, double fallback)
{
    return parse(text).value_or(fallback);
}

std::optional<int> parseInt(const QString& text)
{
    bool ok = false;
    // toLongLong takes a sign but no grouping point or comma, so "1.234" is not read.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace Num
