// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/money.h"
#include "shell/numbers.h"

#include <QTest>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // The amount format shows at least two and at most four decimals, uses '.' between thousands
    // and ',' before the decimals, and rounds at the fourth decimal.
    void amount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("grouping") << 1234.5 << "1.234,50";
        QTest::newRow("four decimals") << 12.34567 << "12,3457";
        // Decimals beyond two are kept only while they are non-zero: 1234567.891 shows all three.
        QTest::newRow("three decimals kept") << 1234567.891 << "1.234.567,891";
        QTest::newRow("negative") << -1234.5 << "-1.234,50";
        QTest::newRow("negative small") << -0.5 << "-0,50";
        QTest::newRow("half rounds up at 4th") << 1.00005 << "1,0001";
        // 1.00004 rounds to 1.0000, and trailing zeros are trimmed back to the two-decimal
        // minimum, giving "1,00".
        QTest::newRow("below half") << 1.00004 << "1,00";
        // 999.99995 rounds up to 1000.0000, so the carry also brings in a thousands separator.
        QTest::newRow("carry into integer") << 999.99995 << "1.000,00";
        QTest::newRow("negative half") << -2.00005 << "-2,0001";
        // A value that rounds to zero loses its sign, giving "0,00" rather than "-0,00".
        QTest::newRow("rounds to zero, no sign") << -0.00001 << "0,00";
        // 0.1 + 0.2 is slightly above 0.3 in binary, yet it still shows as "0,30".
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,30";
        QTest::newRow("sum of cents") << 123456.78 << "123.456,78";
        QTest::newRow("million") << 1000000.0 << "1.000.000,00";
        QTest::newRow("millions with decimals") << 98765432.1 << "98.765.432,10";
        QTest::newRow("under one") << 0.05 << "0,05";
    }
    void amount()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Num::amount(value), text);
    }

    // The money format always has exactly two decimals and rounds half up: 12.345 gives "12,35".
    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << 1234.5 << "1.234,50";
        QTest::newRow("rounds half up") << 12.345 << "12,35";
        QTest::newRow("four decimals cut to two") << 12.3457 << "12,35";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("negative") << -1057.0 << "-1.057,00";
        QTest::newRow("negative rounding to zero") << -0.004 << "0,00";
        QTest::newRow("carry into thousands") << 999.999 << "1.000,00";
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Num::money(value), text);
    }

    // The plain format has no grouping and no trailing zeros, and keeps up to fifteen significant
    // digits: 1/3 gives fifteen threes.
    void plain_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -1.25 << "-1,25";
        QTest::newRow("no grouping") << 1234567.0 << "1234567";
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0,333333333333333";
        QTest::newRow("small") << 0.001 << "0,001";
    }
    void plain()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Num::plain(value), text);
    }

    void padAndFixed()
    {
        // pad fills with leading zeros up to the width but never cuts a number down: 10000 at
        // width 4 stays "10000".
        QCOMPARE(Num::pad(42, 4), QStringLiteral("0042"));
        QCOMPARE(Num::pad(10000, 4), QStringLiteral("10000"));
        QCOMPARE(Num::pad(124, 9), QStringLiteral("000000124"));
        // fixed takes the value, the integer width, the number of decimals and the separator. The
        // separator defaults to ',', and 0.125 rounds half up to "0,13".
        QCOMPARE(Num::fixed(2, 2, 3, u'.'), QStringLiteral("02.000"));
        QCOMPARE(Num::fixed(12.5, 7, 2, u'.'), QStringLiteral("0000012.50"));
        QCOMPARE(Num::fixed(0.125, 1, 2), QStringLiteral("0,13"));
    }

    // parse reads '.' as the thousands separator and ',' as the decimal point, so "1.5" reads as
    // 15. Any text it rejects gives no value.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "1.234,50" << true << 1234.5;
        QTest::newRow("millions") << "1.234.567,891" << true << 1234567.891;
        QTest::newRow("negative") << "-12,5" << true << -12.5;
        QTest::newRow("spaces") << "  3 " << true << 3.0;
        QTest::newRow("zero amount") << "0,00" << true << 0.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letter") << "12a" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("point after comma") << "1,5.0" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("english decimal is grouping") << "1.5" << true << 15.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<double> parsed = Num::parse(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void parseInt()
    {
        QCOMPARE(Num::parseInt(QStringLiteral("41")), std::optional<int>(41));
        // 2147483648 is one more than the largest 32-bit int, so it gives no value instead of
        // wrapping around.
        QCOMPARE(Num::parseInt(QStringLiteral("2147483648")), std::nullopt);
        QCOMPARE(Num::parseInt(QStringLiteral("")), std::nullopt);
        QCOMPARE(Num::parseInt(QStringLiteral("4,5")), std::nullopt);
    }

    // Money read from text and multiplied exactly, rounded half away from
    // zero to the kuruş: binary fractions never decide a rounding.
    void moneyTimes_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount"); // empty: no amount
        // 459.90 × 0.750 = 344.925, which rounds half away from zero to 344,93.
        QTest::newRow("weighed") << "459,90" << "0,750" << "344,93";
        QTest::newRow("exact half up") << "1,005" << "1" << "1,01";
        QTest::newRow("just under half") << "1,0049" << "1" << "1,00";
        // 22.5 × 0.333 = 7.4925, which is below the half, so the result is 7,49.
        QTest::newRow("four decimals") << "22,5" << "0,333" << "7,49";
        // 1234.5678 × 2 = 2469.1356, which rounds to 2.469,14.
        QTest::newRow("grouped") << "1.234,5678" << "2" << "2.469,14";
        // -0.125 × 0.2 = -0.025, which rounds away from zero to -0,03.
        QTest::newRow("negative half away from zero") << "-0,125" << "0,2" << "-0,03";
        QTest::newRow("zero quantity") << "459,90" << "0" << "0,00";
        QTest::newRow("many decimals in the quantity") << "10" << "0,33333333333333333333" << "3,33";
        QTest::newRow("not a number") << "10" << "," << "";
        // 99999999999999 × 1000 is 9,999,999,999,999,900,000 kuruş, beyond the largest qint64, so
        // no amount comes back.
        QTest::newRow("too large") << "99999999999999" << "1000" << "";
    }
    void moneyTimes()
    {
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        const std::optional<Money> m = Money::times(unit, quantity);
        QCOMPARE(m ? m->text() : QString(), amount);
    }

    void moneyText_data()
    {
        QTest::addColumn<QString>("text");
        // The -1 sentinel works because no row parses to exactly -1 kuruş.
        QTest::addColumn<qint64>("kurus"); // -1: not money
        QTest::newRow("plain") << "12,5" << qint64(1250);
        QTest::newRow("grouped") << "1.234.567,89" << qint64(123456789);
        // 0,005 is exactly half a kuruş, so it rounds up to 1.
        QTest::newRow("three decimals round") << "0,005" << qint64(1);
        QTest::newRow("negative") << "-0,50" << qint64(-50);
        QTest::newRow("whole") << "7" << qint64(700);
        QTest::newRow("leading zeros") << "007,10" << qint64(710);
        QTest::newRow("two commas") << "1,,5" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("26 digits") << "12345678901234567890123456" << qint64(-1);
    }
    void moneyText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, kurus);
        const std::optional<Money> m = Money::parse(text);
        QCOMPARE(m ? m->kurus() : -1, kurus);
        if (m)
            QCOMPARE(Money::parse(m->text()), m); // what it writes reads back
        QCOMPARE(Money::fromKurus(-123456789).text(), QStringLiteral("-1.234.567,89"));
        // Money::round rounds 344.925 up to 344,93, the same result times gives for the weighed
        // row.
        QCOMPARE(Money::round(344.925).text(), QStringLiteral("344,93"));
        QCOMPARE(Money::round(0.1 + 0.2).text(), QStringLiteral("0,30"));
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "test_numbers.moc"
