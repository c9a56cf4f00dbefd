/*
 * Checks that SolarTerms names a term on the China day it begins, finds the next one after a given
 * day, and gives nothing where no day can be formed. Tables of TermDay rows pair a date with a
 * name, and the tests turn the dates into instants, mostly at noon so that they are clear of
 * midnight. The last test goes below the level of days and checks ApparentSun to the minute.
 */
#include "core/lunar/SolarTerms.h"
#include "core/lunar/ApparentSun.h"

#include "core/lunar/LunarTestTimes.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // The loop runs to the size of names, so a shorter table would be read past its end; the
    // assertion stops the test first.
    ASSERT_EQ(std::size(termsOf2025), SolarTerms::names.size());
    for (std::size_t i = 0; i < SolarTerms::names.size(); ++i) {
        // Row i must match names[i], which starts at 春分 and not in January. The rows from 小寒 to 惊蛰
        // therefore stand last, although they are the earliest dates of 2025.
        const TermDay& expected = termsOf2025[i];
        SCOPED_TRACE(expected.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SolarTerms::names[i], QStringView(expected.name));
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day)), QString::fromUtf16(expected.name));
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day.addDays(-1))), std::nullopt);
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day.addDays(1))), std::nullopt);
    }
}

TEST(SolarTerms, CountsDaysInUtcPlusEightAlsoInChinasSummerTimeYears)
{
    // Each begins between 23:11 and 23:51 UTC+8, which summer time would put on the next day.
    const TermDay lateEvening[] = {
        { { 1944, 5, 5 }, u"立夏" },
        { { 1946, 9, 23 }, u"秋分" },
        { { 1948, 8, 7 }, u"立秋" },
        { { 1987, 7, 7 }, u"小暑" },
        { { 1989, 9, 7 }, u"白露" },
        { { 1990, 6, 21 }, u"夏至" },
        { { 1991, 8, 23 }, u"处暑" },
    };
    // Instants given in UTC, so that the zone under test does not define the expectation.
    const auto utcPlusEight
        = [](QDate day, int hour) { return utcTime(day, 0, 0).addSecs((hour - 8) * 3600); };
    for (const TermDay& expected : lateEvening) {
        SCOPED_TRACE(expected.day.toString(Qt::ISODate).toStdString());
        // Hour 12 adds four hours to 00:00 UTC, giving 04:00 UTC, which is noon at UTC+8.
        EXPECT_EQ(SolarTerms::term(utcPlusEight(expected.day, 12)), QString::fromUtf16(expected.name));
        EXPECT_EQ(SolarTerms::term(utcPlusEight(expected.day.addDays(1), 12)), std::nullopt);
        const std::optional<NamedDay> next = SolarTerms::nextTerm(utcPlusEight(expected.day.addDays(-1), 12));
        ASSERT_TRUE(next);
        // Hour 0 takes eight hours away: for 5 May 1944 that is 16:00 UTC on 4 May. QDateTime
        // compares instants, so the zone that next->date carries does not matter.
        EXPECT_EQ(next->date, utcPlusEight(expected.day, 0));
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
    // The name holds for the whole China day, so its first and last minutes give the same answer
    // whatever the hour at which the term begins.
    EXPECT_EQ(SolarTerms::term(chinaTime({ 2025, 3, 20 }, 0, 0)), QStringLiteral("春分"));
    EXPECT_EQ(SolarTerms::term(chinaTime({ 2025, 3, 20 }, 23, 59)), QStringLiteral("春分"));
    // The search starts after the China day, 20 March, so 春分 is passed over although Berlin still
    // has 19 March.
    EXPECT_EQ(SolarTerms::nextTerm(berlinEvening),
        (NamedDay { QStringLiteral("清明"), chinaMidnight({ 2025, 4, 4 }) }));
}

TEST(SolarTerms, FindsTheNextTermAfterTheDay)
{
    struct Case {
        QDate after;
        NamedDay expected;
    };
    // The second row asks on a term's own day and must get the following term; the third crosses
    // into the next year.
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
    // The largest millisecond count lies about 292 million years after 1970, and no later instant
    // can be counted in a qint64, so there is no next term to give.
    const QDateTime last
        = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max(), QTimeZone::utc());
    EXPECT_EQ(SolarTerms::term(QDateTime()), std::nullopt);
    EXPECT_EQ(SolarTerms::nextTerm(QDateTime()), std::nullopt);
    EXPECT_EQ(SolarTerms::nextTerm(last), std::nullopt);
}

TEST(ApparentSun, ReachesTheTermsAtPublishedInstantsWithinAMinute)
{
    struct Case {
        double degrees;
        QDateTime published; // China time
    };
    const QTimeZone china = SolarTerms::timeZone();
    const Case cases[] = {
        { 345, QDateTime(QDate(2014, 3, 6), QTime(0, 2), china) }, // 惊蛰, the day after the mean formula's
        { 270, QDateTime(QDate(2021, 12, 21), QTime(23, 59), china) }, // 冬至, a minute before midnight
        { 0, QDateTime(QDate(2024, 3, 20), QTime(11, 6), china) },
        { 90, QDateTime(QDate(1962, 6, 22), QTime(5, 24), china) },
    };
    for (const Case& c : cases) {
        const double published
            = static_cast<double>(c.published.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
        // The search starts five days after the term, when the sun is about five degrees past it,
        // and must come back to that term and not go on to next year's.
        EXPECT_NEAR(ApparentSun::julianDateOfLongitude(c.degrees, published + 5), published, 1.0 / 1440)
            << c.published.toString(Qt::ISODate).toStdString();
        // The sun moves about one degree a day, so half a day adds about 0.5. The offset also
        // keeps the 0 degree case away from the wrap at 360, where 359.99 would be nearly right
        // but compare as far off.
        EXPECT_NEAR(ApparentSun::longitude(published + 0.5), std::fmod(c.degrees + 0.5, 360.0), 0.05);
    }
}
