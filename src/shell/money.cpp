// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/money.h"

#include "shell/numbers.h"

#include <cmath>

namespace {

constexpr int kMaxPower = 18;
// Amounts beyond this (ten thousand billion lira) are not read as money.
constexpr double kLargest = 1.0e13;

qint64 powerOfTen(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// units / 10^decimals as kuruş, half away from zero; nullopt when it does not fit.
std::optional<qint64> toKurus(qint64 units, int decimals)
{
    if (decimals <= 2) {
        qint64 k = 0;
        if (__builtin_mul_overflow(units, powerOfTen(2 - decimals), &k))
            return std::nullopt;
        return k;
    }
    if (decimals - 2 > kMaxPower)
        return std::nullopt;
    const qint64 divisor = powerOfTen(decimals - 2);
    qint64 k = units / divisor;
    const qint64 rest = units % divisor;
    // |rest| >= divisor / 2, without overflow
    if ((rest < 0 ? -rest : rest) >= divisor - (rest < 0 ? -rest : rest))
        k += units < 0 ? -1 : 1;
    return k;
}

} // namespace

std::optional<Money> Money::parse(const QString& text)
{
    if (const std::optional<Num::ExactNumber> n = Num::parseExact(text)) {
        if (const std::optional<qint64> k = toKurus(n->units, n->decimals))
            return Money(*k);
        return std::nullopt;
    }
    // Too many digits to read exactly: what the double holds, if it fits.
    const std::optional<double> v = Num::parse(text);
    if (!v || !(std::abs(*v) < kLargest))
        return std::nullopt;
    return round(*v);
}

std::optional<Money> Money::times(const QString& unitValue, const QString& quantity)
{
    const std::optional<Num::ExactNumber> a = Num::parseExact(unitValue), b = Num::parseExact(quantity);
    if (a && b) {
        qint64 units = 0;
        if (!__builtin_mul_overflow(a->units, b->units, &units)) {
            if (const std::optional<qint64> k = toKurus(units, a->decimals + b->decimals))
                return Money(*k);
        }
    }
    // Beyond what 64 bits hold exactly: the product in double precision.
    const std::optional<double> x = Num::parse(unitValue), y = Num::parse(quantity);
    if (!x || !y || !(std::abs(*x * *y) < kLargest))
        return std::nullopt;
    return round(*x * *y);
}

Money Money::round(double value)
{
    // Num::fixed rounds on the decimal digits the value shows, so 344,925
    // held as 344,92499999... still rounds up.
    if (!(std::abs(value) < kLargest))
        return Money();
    const std::optional<Num::ExactNumber> n = Num::parseExact(Num::fixed(value, 1, 2));
    return n ? Money(toKurus(n->units, n->decimals).value_or(0)) : Money();
}

QString Money::text() const
{
    const qint64 whole = m_kurus / 100;
    const qint64 cents = m_kurus % 100;
    const bool negative = m_kurus < 0;
    const QString digits = QString::number(negative ? -whole : whole);
    QString grouped;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += u'.';
        grouped += digits.at(i);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + u','
        + QString::number(negative ? -cents : cents).rightJustified(2, u'0');
}
