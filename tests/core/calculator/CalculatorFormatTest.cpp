/*
 * Pins down the two ways a calculator value becomes text: number, with grouped thousands and at
 * most ten decimals, and plainNumber, ungrouped and with as many digits as the double needs. The
 * tables compare exact strings. Between them they show the difference on 0.1 + 0.2, which is 0.3
 * in one form and 0.30000000000000004 in the other.
 */
#include "core/calculator/CalculatorFormat.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace quorvel;

TEST(CalculatorFormat, NumberGroupsThousandsAndKeepsTenDecimalsHalfToEven)
{
    // 0.12345678905 and 0.12345678915 are ties at the eleventh decimal: the first goes down to an
    // even 0, dropped as a trailing zero, the second up to an even 2.
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        { 0, "0" },
        { 7, "7" },
        { 1234567, "1,234,567" },
        { -1234.5, "-1,234.5" },
        { 999.999, "999.999" },
        { 0.1 + 0.2, "0.3" },
        { 1.0 / 3, "0.3333333333" },
        { 0.00003, "0.00003" },
        { 0.12345678905, "0.123456789" },
        { 0.12345678915, "0.1234567892" },
        { 1e-11, "0" },
        { 1e20, "100,000,000,000,000,000,000" },
    };
    for (const auto& number : numbers)
        EXPECT_EQ(CalculatorFormat::number(number.value), QString::fromLatin1(number.text)) << number.text;
}

TEST(CalculatorFormat, NumberIgnoresTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = CalculatorFormat::number(1234.5);
    // The default locale is process-wide, so it is put back before the check; later tests would
    // otherwise run in German.
    QLocale::setDefault(saved);
    EXPECT_EQ(text, u"1,234.5"_qs);
}

TEST(CalculatorFormat, PlainNumberReadsBackAsTheSameNumber)
{
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        { 3, "3" },
        { -5, "-5" },
        { -0.0, "0" },
        { 999999999999999, "999999999999999" },
        { 1234.5, "1234.5" },
        { 0.1 + 0.2, "0.30000000000000004" },
        { 1e15, "1000000000000000" },
        { 1e20, "1e+20" },
        { 0.00001, "1e-05" },
    };
    for (const auto& number : numbers)
        EXPECT_EQ(CalculatorFormat::plainNumber(number.value), QString::fromLatin1(number.text))
            << number.text;
}
