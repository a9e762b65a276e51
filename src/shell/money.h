// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of money held exactly, as whole kuruş. Amounts that are summed
// (line amounts, discounts, totals, payments) live as Money; they become
// text only where they are shown, stored or sent.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromKurus(qint64 kurus) { return Money(kurus); }

    // Turkish number text read exactly (decimal comma, point grouping); more
    // than two decimals are rounded half away from zero, as a fiscal register
    // rounds a line. Nullopt for text that is not a number or does not fit.
    static std::optional<Money> parse(const QString& text);
    // A unit value × a quantity, both read exactly from their texts, rounded
    // to the kuruş half away from zero. Nullopt when either is not a number.
    static std::optional<Money> times(const QString& unitValue, const QString& quantity);
    // A computed value rounded to the kuruş half away from zero, on its
    // decimal digits as they are shown (fifteen significant digits); 0 for
    // a value that is not finite or of ten thousand billion or more.
    static Money round(double value);

    constexpr qint64 kurus() const { return m_kurus; }
    double toDouble() const { return static_cast<double>(m_kurus) / 100.0; }
    // "1.234,50": grouped, exactly two decimals.
    QString text() const;

    constexpr Money operator+(Money o) const { return Money(m_kurus + o.m_kurus); }
    constexpr Money operator-(Money o) const { return Money(m_kurus - o.m_kurus); }
    constexpr Money operator-() const { return Money(-m_kurus); }
    Money& operator+=(Money o)
    {
        m_kurus += o.m_kurus;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_kurus -= o.m_kurus;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 kurus) : m_kurus(kurus) {}
    qint64 m_kurus = 0;
};
