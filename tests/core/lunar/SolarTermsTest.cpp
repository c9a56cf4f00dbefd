#include "lunar/SolarTerms.h"

#include "core/lunar/LunarTestTimes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;
using namespace quorvel::lunartest;

namespace {

struct TermDay {
    QDate day;
    const char16_t* name;
};

// The days of 2025 on which the terms begin in China time, in the order of the names.
const TermDay termsOf2025[] = {
    { { 2025, 3, 20 }, u"春分" },
    { { 2025, 4, 4 }, u"清明" },
    { { 2025, 4, 20 }, u"谷雨" },
    { { 2025, 5, 5 }, u"立夏" },
    { { 2025, 5, 21 }, u"小满" },
    { { 2025, 6, 5 }, u"芒种" },
    { { 2025, 6, 21 }, u"夏至" },
    { { 2025, 7, 7 }, u"小暑" },
    { { 2025, 7, 22 }, u"大暑" },
    { { 2025, 8, 7 }, u"立秋" },
    { { 2025, 8, 23 }, u"处暑" },
    { { 2025, 9, 7 }, u"白露" },
    { { 2025, 9, 23 }, u"秋分" },
    { { 2025, 10, 8 }, u"寒露" },
    { { 2025, 10, 23 }, u"霜降" },
    { { 2025, 11, 7 }, u"立冬" },
    { { 2025, 11, 22 }, u"小雪" },
    { { 2025, 12, 7 }, u"大雪" },
    { { 2025, 12, 21 }, u"冬至" },
    { { 2025, 1, 5 }, u"小寒" },
    { { 2025, 1, 20 }, u"大寒" },
    { { 2025, 2, 3 }, u"立春" },
    { { 2025, 2, 18 }, u"雨水" },
    { { 2025, 3, 5 }, u"惊蛰" },
};

// Dates published by almanacs for other years.
const TermDay publishedTerms[] = {
    { { 2022, 4, 5 }, u"清明" },
    { { 2023, 2, 4 }, u"立春" },
    { { 2023, 4, 5 }, u"清明" },
    { { 2023, 12, 22 }, u"冬至" },
    { { 2024, 2, 4 }, u"立春" },
    { { 2024, 3, 20 }, u"春分" },
    { { 2024, 4, 4 }, u"清明" },
    { { 2024, 6, 21 }, u"夏至" },
    { { 2024, 9, 22 }, u"秋分" },
    { { 2024, 12, 21 }, u"冬至" },
    { { 2026, 2, 4 }, u"立春" },
    { { 2026, 4, 5 }, u"清明" },
};

} // namespace

TEST(SolarTerms, NamesTheDayEachTermBeginsOnAndNoNeighbour)
{
    ASSERT_EQ(std::size(termsOf2025), SolarTerms::names.size());
    for (std::size_t i = 0; i < SolarTerms::names.size(); ++i) {
        const TermDay& expected = termsOf2025[i];
        SCOPED_TRACE(expected.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SolarTerms::names[i], QStringView(expected.name));
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day)), QString::fromUtf16(expected.name));
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day.addDays(-1))), std::nullopt);
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day.addDays(1))), std::nullopt);
    }
}

TEST(SolarTerms, AgreesWithPublishedDates)
{
    for (const TermDay& expected : publishedTerms) {
        SCOPED_TRACE(expected.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day)), QString::fromUtf16(expected.name));
    }
}

TEST(SolarTerms, TakesTheDayInChinaTime)
{
    // 22:00 in Berlin on 19 March 2025 is already 20 March, the day of 春分, in China.
    const QDateTime berlinEvening(QDate(2025, 3, 19), QTime(22, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(SolarTerms::term(berlinEvening), QStringLiteral("春分"));
    EXPECT_EQ(SolarTerms::term(chinaTime({ 2025, 3, 20 }, 0, 0)), QStringLiteral("春分"));
    EXPECT_EQ(SolarTerms::term(chinaTime({ 2025, 3, 20 }, 23, 59)), QStringLiteral("春分"));
    EXPECT_EQ(SolarTerms::nextTerm(berlinEvening),
        (NamedDay { QStringLiteral("清明"), chinaMidnight({ 2025, 4, 4 }) }));
}

TEST(SolarTerms, FindsTheNextTermAfterTheDay)
{
    struct Case {
        QDate after;
        NamedDay expected;
    };
    const Case cases[] = {
        { { 2025, 3, 19 }, { QStringLiteral("春分"), chinaMidnight({ 2025, 3, 20 }) } },
        { { 2025, 3, 20 }, { QStringLiteral("清明"), chinaMidnight({ 2025, 4, 4 }) } },
        { { 2024, 12, 31 }, { QStringLiteral("小寒"), chinaMidnight({ 2025, 1, 5 }) } },
    };
    for (const Case& c : cases) {
        const std::optional<NamedDay> next = SolarTerms::nextTerm(chinaTime(c.after));
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, c.expected);
        EXPECT_EQ(next->date.toTimeZone(SolarTerms::timeZone()).time(), QTime(0, 0));
    }
}

TEST(SolarTerms, GivesNothingWhenTheDayCannotBeFormed)
{
    const QDateTime last
        = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max(), QTimeZone::utc());
    EXPECT_EQ(SolarTerms::term(QDateTime()), std::nullopt);
    EXPECT_EQ(SolarTerms::nextTerm(QDateTime()), std::nullopt);
    EXPECT_EQ(SolarTerms::nextTerm(last), std::nullopt);
}
