/*
 * Checks the conversion from civil days to Chinese lunar dates: the numbers, the names made from
 * them, and the limits of the range. Known almanac dates come first, then the naming of odd
 * numbers and the refusal of instants that cannot be placed. ChineseCalendarReader serves as the
 * second opinion for whole years and for the answers that several threads get at once. Most
 * instants are made in China time, and the day depends on the zone passed along with them.
 */
#include "core/lunar/ChineseLunar.h"
#include "core/lunar/ChineseCalendarReader.h"

#include "core/lunar/LunarTestTimes.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

using namespace quorvel;
using namespace quorvel::lunartest;

namespace {

struct AlmanacDay {
    QDate day;
    const char16_t* sexagenaryYear;
    const char16_t* zodiac;
    // Carries the plain number for a leap month too: 闰六月 is 6 with isLeapMonth set.
    int month;
    int dayOfMonth;
    bool isLeapMonth;
    // Month and day as printed, with the leap mark in front, unlike the monthName field of the
    // result.
    const char16_t* monthDay;
};

// Lunar dates as almanacs print them: new years, leap months, the end of a month of 29 and of 30 days.
const AlmanacDay almanacDays[] = {
    { { 1900, 1, 31 }, u"庚子", u"鼠", 1, 1, false, u"正月初一" },
    { { 1949, 10, 1 }, u"己丑", u"牛", 8, 10, false, u"八月初十" },
    { { 1984, 2, 2 }, u"甲子", u"鼠", 1, 1, false, u"正月初一" },
    { { 2000, 2, 5 }, u"庚辰", u"龙", 1, 1, false, u"正月初一" },
    { { 2008, 8, 8 }, u"戊子", u"鼠", 7, 8, false, u"七月初八" },
    { { 2012, 5, 21 }, u"壬辰", u"龙", 4, 1, true, u"闰四月初一" },
    { { 2014, 10, 24 }, u"甲午", u"马", 9, 1, true, u"闰九月初一" },
    { { 2017, 7, 23 }, u"丁酉", u"鸡", 6, 1, true, u"闰六月初一" },
    { { 2020, 1, 25 }, u"庚子", u"鼠", 1, 1, false, u"正月初一" },
    { { 2020, 5, 23 }, u"庚子", u"鼠", 4, 1, true, u"闰四月初一" },
    { { 2020, 6, 21 }, u"庚子", u"鼠", 5, 1, false, u"五月初一" },
    { { 2023, 1, 22 }, u"癸卯", u"兔", 1, 1, false, u"正月初一" },
    { { 2023, 3, 22 }, u"癸卯", u"兔", 2, 1, true, u"闰二月初一" },
    { { 2023, 4, 20 }, u"癸卯", u"兔", 3, 1, false, u"三月初一" },
    { { 2024, 2, 9 }, u"癸卯", u"兔", 12, 30, false, u"腊月三十" },
    { { 2024, 2, 10 }, u"甲辰", u"龙", 1, 1, false, u"正月初一" },
    { { 2024, 6, 10 }, u"甲辰", u"龙", 5, 5, false, u"五月初五" },
    { { 2024, 9, 17 }, u"甲辰", u"龙", 8, 15, false, u"八月十五" },
    { { 2025, 1, 28 }, u"甲辰", u"龙", 12, 29, false, u"腊月廿九" },
    { { 2025, 1, 29 }, u"乙巳", u"蛇", 1, 1, false, u"正月初一" },
    { { 2025, 7, 24 }, u"乙巳", u"蛇", 6, 30, false, u"六月三十" },
    { { 2025, 7, 25 }, u"乙巳", u"蛇", 6, 1, true, u"闰六月初一" },
    { { 2025, 8, 23 }, u"乙巳", u"蛇", 7, 1, false, u"七月初一" },
    { { 2026, 2, 17 }, u"丙午", u"马", 1, 1, false, u"正月初一" },
    { { 2033, 12, 22 }, u"癸丑", u"牛", 11, 1, true, u"闰冬月初一" },
};

QString text(const char16_t* characters)
{
    return QString::fromUtf16(characters);
}

} // namespace

TEST(ChineseLunar, GivesTheDatesAlmanacsPrint)
{
    for (const AlmanacDay& expected : almanacDays) {
        SCOPED_TRACE(expected.day.toString(Qt::ISODate).toStdString());
        // The cyclic year and the animal change at the lunar new year, not on 1 January: 28
        // January 2025 is still 甲辰 and the next day is 乙巳.
        const std::optional<LunarDate> date
            = ChineseLunar::date(chinaTime(expected.day), ChineseLunar::timeZone());
        ASSERT_TRUE(date);
        EXPECT_EQ(date->sexagenaryYear, text(expected.sexagenaryYear));
        EXPECT_EQ(date->zodiac, text(expected.zodiac));
        EXPECT_EQ(date->month, expected.month);
        EXPECT_EQ(date->day, expected.dayOfMonth);
        EXPECT_EQ(date->isLeapMonth, expected.isLeapMonth);
        EXPECT_EQ(date->monthDay(), text(expected.monthDay));
    }
}

TEST(ChineseLunar, NamesTheLunarNewYearOf2024)
{
    // The expected value lists all fields, so this comparison also covers the day name, which the
    // table test sees only as part of monthDay().
    const LunarDate expected { 1, 1, false, QStringLiteral("正月"), QStringLiteral("初一"),
        QStringLiteral("甲辰"), QStringLiteral("龙") };
    EXPECT_EQ(ChineseLunar::date(chinaTime({ 2024, 2, 10 }), ChineseLunar::timeZone()), expected);
    EXPECT_EQ(expected.full(), QStringLiteral("甲辰年 正月初一"));
}

TEST(ChineseLunar, KeepsTheLeapMarkOutOfTheMonthName)
{
    const std::optional<LunarDate> date
        = ChineseLunar::date(chinaTime({ 2025, 7, 25 }), ChineseLunar::timeZone());
    ASSERT_TRUE(date);
    // The mark is added when the text is put together: monthName stays 六月 while full() writes 闰六月.
    EXPECT_EQ(date->monthName, QStringLiteral("六月"));
    EXPECT_EQ(date->full(), QStringLiteral("乙巳年 闰六月初一"));
}

TEST(ChineseLunar, TakesTheDayInTheZoneItIsGiven)
{
    const QDateTime evening = utcTime({ 2025, 1, 28 }, 17, 0); // 29 January in China time
    EXPECT_EQ(ChineseLunar::date(evening, ChineseLunar::timeZone())->monthDay(), QStringLiteral("正月初一"));
    // The same instant is still 17:00 on 28 January in UTC, the last day of the old lunar year.
    EXPECT_EQ(ChineseLunar::date(evening, QTimeZone::utc())->monthDay(), QStringLiteral("腊月廿九"));
}

TEST(ChineseLunar, NamesEveryNumberOfTheCycleAndWritesUnknownNumbersInDigits)
{
    // 2043 is 59 years after 1984, the first of the cycle, and therefore number 60.
    const std::optional<LunarDate> lastOfCycle
        = ChineseLunar::date(chinaTime({ 2043, 6, 1 }), ChineseLunar::timeZone());
    ASSERT_TRUE(lastOfCycle);
    EXPECT_EQ(lastOfCycle->sexagenaryYear, QStringLiteral("癸亥"));
    EXPECT_EQ(lastOfCycle->zodiac, QStringLiteral("猪"));

    struct Case {
        LunarDayNumbers numbers;
        const char16_t* sexagenaryYear;
        const char16_t* zodiac;
        const char16_t* monthDay;
    };
    // Cycle numbers outside 1 to 60 wrap around: 0 reads as 60, 61 as 1 and -9 as 51, which is 甲寅.
    // Months and days have no such cycle, so month 13 and day 31 are written in digits instead of
    // being folded back.
    const Case cases[] = {
        { { 1, 1, 1, false }, u"甲子", u"鼠", u"正月初一" },
        { { 60, 12, 30, false }, u"癸亥", u"猪", u"腊月三十" },
        { { 0, 11, 21, true }, u"癸亥", u"猪", u"闰冬月廿一" },
        { { -9, 0, 0, false }, u"甲寅", u"虎", u"0月0" },
        { { 61, 13, 31, false }, u"甲子", u"鼠", u"13月31" },
    };
    for (const Case& expected : cases) {
        const LunarDate date = ChineseLunar::date(expected.numbers);
        EXPECT_EQ(date.sexagenaryYear, text(expected.sexagenaryYear));
        EXPECT_EQ(date.zodiac, text(expected.zodiac));
        EXPECT_EQ(date.monthDay(), text(expected.monthDay));
    }
}

TEST(ChineseLunar, GivesNothingForInstantsItCannotPlace)
{
    const QTimeZone china = ChineseLunar::timeZone();
    EXPECT_FALSE(ChineseLunar::date(QDateTime(), china));
    // An invalid zone is refused even when the instant is good, since the day cannot be told
    // without one.
    EXPECT_FALSE(ChineseLunar::date(chinaTime({ 2025, 1, 1 }), QTimeZone()));
    EXPECT_FALSE(ChineseLunar::date(chinaTime({ 10000, 1, 1 }), china));
    // QDate has no year 0, so this is the day directly before 1 January of year 1, the first day
    // accepted below.
    EXPECT_FALSE(ChineseLunar::date(chinaTime({ -1, 12, 31 }), china));
    EXPECT_FALSE(
        ChineseLunar::date(QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max()), china));
    EXPECT_FALSE(ChineseLunar::numbersOn(QDate()));
    EXPECT_TRUE(ChineseLunar::date(chinaTime({ 1, 1, 1 }), china));
    EXPECT_TRUE(ChineseLunar::date(chinaTime({ 9999, 12, 31 }), china));
}

// The kept year tables must answer exactly what ICU's Chinese calendar answers day by day.
TEST(ChineseLunar, KeptYearsAgreeWithTheChineseCalendarOnEveryDay)
{
    // Used as the yardstick, one day at a time. The years include 1 and 9999, the two ends of the
    // accepted range.
    ChineseCalendarReader calendar;
    for (const int year : { 1, 1900, 1984, 2020, 2023, 2033, 2100, 9999 }) {
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            // Stops at the first difference, as one wrong month would otherwise report each of its
            // days.
            ASSERT_EQ(ChineseLunar::numbersOn(day), calendar.numbersOn(day))
                << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(ChineseLunar, ThreadsReadingTheSameNewYearsAgree)
{
    // Years no other test reads, so the threads race to build them.
    const int firstYear = 1950;
    const int lastYear = 1953;
    // Sized before the threads start and not resized while they run. Each thread appends only to
    // its own inner list, so no lock is needed here.
    std::vector<std::vector<std::optional<LunarDayNumbers>>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // The index is captured by value because the loop changes it while earlier threads are
        // running.
        threads.emplace_back([&, t] {
            for (QDate day(firstYear, 1, 1); day.year() <= lastYear; day = day.addDays(1))
                seen[t].push_back(ChineseLunar::numbersOn(day));
        });
    }
    // All threads have to be joined before their lists are read, and before the vector of threads
    // goes away, since destroying a running std::thread ends the program.
    for (std::thread& thread : threads)
        thread.join();

    ChineseCalendarReader calendar;
    std::vector<std::optional<LunarDayNumbers>> expected;
    for (QDate day(firstYear, 1, 1); day.year() <= lastYear; day = day.addDays(1))
        expected.push_back(calendar.numbersOn(day));
    // Each list is compared with the reader, not just with the other lists, so threads that agree
    // on a wrong answer still fail.
    for (const auto& thread : seen)
        EXPECT_EQ(thread, expected);
}

TEST(ChineseLunar, CountsIsoWeeksInChinaTime)
{
    // An ISO week belongs to the year that holds its Thursday. Monday 30 December 2024 therefore
    // opens week 1 of 2025, and Sunday 3 January 2021 closes week 53 of 2020.
    EXPECT_EQ(ChineseLunar::isoWeek(chinaTime({ 2024, 12, 30 })), 1);
    EXPECT_EQ(ChineseLunar::isoWeek(chinaTime({ 2021, 1, 3 })), 53);
    EXPECT_EQ(ChineseLunar::isoWeek(utcTime({ 2024, 12, 29 }, 17, 0)), 1); // already Monday in China
    EXPECT_FALSE(ChineseLunar::isoWeek(QDateTime()));
}
