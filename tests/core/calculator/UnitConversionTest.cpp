/*
 * Checks unit conversions by sending lines through ExpressionCalculator::evaluate without a
 * previous result or clipboard number, so the line alone decides the answer. The first tables
 * cover the spellings that are accepted and the lines that are refused. The last test reads the
 * unit table directly and checks rules its entries must keep.
 */
#include "core/calculator/UnitConversion.h"
#include "ExpectAnswer.h"
#include "core/calculator/ExpressionCalculator.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quorvel;

namespace {

std::optional<CalculatorResult> convert(const char16_t* text)
{
    return ExpressionCalculator::evaluate(QString::fromUtf16(text), std::nullopt, std::nullopt);
}

} // namespace

TEST(UnitConversion, Conversions)
{
    // Different spellings of a unit end in one display name: km and KM both show 公里. The copied
    // text is rounded to ten decimals, but the value is not, which is why 100 °C copies as 212
    // beside 211.99999999999997. The expected value for 98.6 °F is written as a factor and an
    // offset: subtracting 32 and then multiplying by 5/9 equals multiplying by 5/9 and subtracting
    // 160/9.
    const struct {
        const char16_t* text;
        const char16_t* display;
        const char16_t* copy;
        double value;
    } conversions[] = {
        { u"5 km in m", u"5 公里 = ? 米", u"5,000", 5000 },
        { u"5 KM IN M", u"5 公里 = ? 米", u"5,000", 5000 },
        { u"100 °c in °f", u"100 °C = ? °F", u"212", 211.99999999999997 },
        { u"-40 ℃ 转 ℉", u"-40 °C = ? °F", u"-40", -40 },
        { u"0 k in °c", u"0 K = ? °C", u"-273.15", -273.15 },
        { u"98.6 华氏度 到 摄氏度", u"98.6 °F = ? °C", u"37", (98.6 * (5.0 / 9.0) + -160.0 / 9.0) },
        { u"1 mile 到 km", u"1 英里 = ? 公里", u"1.609344", 1.609344 },
        { u"1 inch in cm", u"1 英寸 = ? 厘米", u"2.54", 2.54 },
        { u"1 in. in cm", u"1 英寸 = ? 厘米", u"2.54", 2.54 },
        { u"1 tb = gb", u"1 TB = ? GB", u"1,024", 1024 },
        { u"1,024 kb in mb", u"1,024 KB = ? MB", u"1", 1 },
        { u"2048 字节 ＝ kb", u"2,048 B = ? KB", u"2", 2 },
        { u"3 斤 到 公斤", u"3 斤 = ? 千克", u"1.5", 1.5 },
        { u"1 两 到 克", u"1 两 = ? 克", u"50", 50 },
        { u"1 磅 in kg", u"1 磅 = ? 千克", u"0.45359237", 0.45359237 },
        { u"1 亩 in 平方米", u"1 亩 = ? 平方米", u"666.6666666667", 2000.0 / 3.0 },
        { u"1 km2 in 公顷", u"1 平方公里 = ? 公顷", u"100", 100 },
        { u"5km=m", u"5 公里 = ? 米", u"5,000", 5000 },
        { u"5km转m", u"5 公里 = ? 米", u"5,000", 5000 },
        { u"1,000.5 m in km", u"1,000.5 米 = ? 公里", u"1.0005", 1.0005 },
        { u"\t2 lbs in  oz\t", u"2 磅 = ? 盎司", u"32", 32 },
        { u"2 ft in in.", u"2 英尺 = ? 英寸", u"24", 24 },
    };
    for (const auto& conversion : conversions) {
        SCOPED_TRACE(QString::fromUtf16(conversion.text).toStdString());
        expectAnswer(convert(conversion.text), CalculatorResult::Kind::unitConversion, conversion.display,
            conversion.copy, conversion.value);
    }
}

TEST(UnitConversion, KeepsTheUnroundedValue)
{
    // Needs an exact comparison: 212 is the next double after 211.99999999999997, so the tolerant
    // check in the table would accept a rounded value as well.
    EXPECT_EQ(convert(u"100 °c in °f")->value, 211.99999999999997);
    EXPECT_EQ(convert(u"1 亩 in 平方米")->value, 2000.0 / 3.0);
}

TEST(UnitConversion, UnusableConversionsGiveNoAnswer)
{
    // A bare in is not read as inches before the separator in, while in. with its point is. The
    // word to is no separator. Exponents and a plus sign are refused in the quantity, and tabs are
    // accepted around the line but not around in.
    for (const char16_t* text : { u"1 in in cm", u"5 km to m", u"km in m", u"5 km in", u"5 km in furlong",
             u"1 km in kg", u"1e3 m in km", u"+5 m in cm", u"- m in km", u"1.2.3 m in km", u"5 kmh in m",
             u"in km", u"1\tin\tcm" }) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(convert(text), std::nullopt);
    }
}

TEST(UnitConversion, TableNamesAreUniqueAndLowerCase)
{
    // Shared by all units, so it catches a name given to two units as well as one listed twice in
    // the same unit.
    QSet<QString> seen;
    for (const UnitConversion::Unit& unit : UnitConversion::units()) {
        for (const QString& name : unit.names) {
            EXPECT_EQ(name, name.toLower());
            EXPECT_FALSE(seen.contains(name)) << name.toStdString();
            seen.insert(name);
        }
    }
    // Adding or removing a unit means changing this number too.
    EXPECT_EQ(UnitConversion::units().size(), 28u);
}
