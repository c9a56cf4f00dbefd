/*
 * Checks the month grid and the summary text of the calendar. The parameterised test covers the
 * shape of the grid; the others look up single days for their subtitle and for the mark of today.
 * The moment that counts as now is passed to CalendarGrid::make, so no result depends on the clock
 * of the machine, and dates are read back in the grid's own time zone.
 */
#include "core/lunar/CalendarGrid.h"
#include "core/lunar/CalendarSummary.h"
#include "core/lunar/LunarTestTimes.h"

#include <gtest/gtest.h>

using namespace quorvel;
using lunartest::chinaTime;

namespace {

// A day is held as an instant, so its civil date has to be taken in the grid's zone; in another
// zone the same midnight can fall on the day before.
QDate civilDay(const CalendarDay& day)
{
    return day.date.toTimeZone(CalendarGrid::timeZone()).date();
}

struct MonthCase {
    int year;
    int month;
    QDate first;
    QDate last;
};

class CalendarGridMonths : public ::testing::TestWithParam<MonthCase> { };

// Six rows are kept even for a month that needs fewer. February 2026 begins on a Sunday, so six
// January days lead, 28 of its own follow and eight March days fill the 42.
TEST_P(CalendarGridMonths, CoverSixWeeksFromMonday)
{
    const MonthCase& expected = GetParam();
    const QList<CalendarDay> days
        = CalendarGrid::make(expected.year, expected.month, chinaTime(QDate(2025, 1, 1)));
    ASSERT_EQ(days.size(), 42);
    EXPECT_EQ(civilDay(days.front()), expected.first);
    EXPECT_EQ(civilDay(days.back()), expected.last);
    EXPECT_EQ(civilDay(days.front()).dayOfWeek(), Qt::Monday);
    for (const CalendarDay& day : days) {
        EXPECT_EQ(day.date.toTimeZone(CalendarGrid::timeZone()).time(), QTime(0, 0));
        // Compared as a truth value for all 42 days, so a neighbour day marked as current fails
        // just as an unmarked day of the month does.
        EXPECT_EQ(day.isCurrentMonth,
            civilDay(day).month() == expected.month && civilDay(day).year() == expected.year);
    }
}

INSTANTIATE_TEST_SUITE_P(Months, CalendarGridMonths,
    ::testing::Values(MonthCase { 2025, 3, QDate(2025, 2, 24), QDate(2025, 4, 6) }, // begins on a Saturday
        MonthCase { 2025, 9, QDate(2025, 9, 1), QDate(2025, 10, 12) }, // begins on a Monday
        MonthCase { 2025, 6, QDate(2025, 5, 26), QDate(2025, 7, 6) }, // begins on a Sunday
        MonthCase { 2026, 2, QDate(2026, 1, 26), QDate(2026, 3, 8) }, // 28 days from a Sunday
        MonthCase { 1901, 1, QDate(1900, 12, 31), QDate(1901, 2, 10) },
        MonthCase { 2100, 12, QDate(2100, 11, 29), QDate(2101, 1, 9) }));

TEST(CalendarGrid, RefusesAMonthThatCannotBeFormed)
{
    // A month outside 1 to 12 gives an empty list; it is not carried over into the next or the
    // previous year.
    EXPECT_TRUE(CalendarGrid::make(2025, 13, chinaTime(QDate(2025, 1, 1))).isEmpty());
    EXPECT_TRUE(CalendarGrid::make(2025, 0, chinaTime(QDate(2025, 1, 1))).isEmpty());
}

TEST(CalendarGrid, SubtitlesPreferHolidayThenTermThenLunarMonth)
{
    const QList<CalendarDay> april = CalendarGrid::make(2025, 4, chinaTime(QDate(2025, 1, 1)));
    const QList<CalendarDay> february = CalendarGrid::make(2025, 2, chinaTime(QDate(2025, 1, 1)));
    const QList<CalendarDay> july = CalendarGrid::make(2025, 7, chinaTime(QDate(2025, 1, 1)));
    // Looks up a day by its civil date; a date outside the grid gives a default CalendarDay.
    const auto on = [](const QList<CalendarDay>& days, QDate date) {
        for (const CalendarDay& day : days) {
            if (civilDay(day) == date)
                return day;
        }
        return CalendarDay {};
    };
    const CalendarDay qingming = on(april, QDate(2025, 4, 4));
    EXPECT_EQ(qingming.subtitle(), QStringLiteral("清明"));
    // Both fields stay filled on 清明, which is a holiday and a solar term at once; the order of
    // preference concerns the subtitle alone.
    EXPECT_TRUE(qingming.holiday && qingming.solarTerm);
    // The month name replaces the day name on the first day of a lunar month, here 二月初一. On other
    // days without a holiday or term the day name shows, as with 初八 below.
    EXPECT_EQ(on(february, QDate(2025, 2, 28)).subtitle(), QStringLiteral("二月"));
    EXPECT_EQ(on(CalendarGrid::make(2025, 1, chinaTime(QDate(2025, 1, 1))), QDate(2025, 1, 29)).subtitle(),
        QStringLiteral("春节"));
    const CalendarDay leapFirst = on(july, QDate(2025, 7, 25));
    EXPECT_TRUE(leapFirst.lunar.isLeapMonth);
    // The subtitle of the first day of a leap month leaves out the leap mark, which only
    // isLeapMonth carries.
    EXPECT_EQ(leapFirst.subtitle(), QStringLiteral("六月"));
    EXPECT_EQ(on(february, QDate(2025, 2, 3)).subtitle(), QStringLiteral("立春"));
    EXPECT_EQ(on(february, QDate(2025, 2, 5)).subtitle(), QStringLiteral("初八"));
}

TEST(CalendarGrid, TodayIsTheDayInChinaTimeWhateverTheLocalZone)
{
    // 20:00 on 1 March in New York is 09:00 on 2 March in China.
    const QDateTime newYorkEvening(QDate(2025, 3, 1), QTime(20, 0), QTimeZone("America/New_York"));
    const QList<CalendarDay> days = CalendarGrid::make(2025, 3, newYorkEvening);
    QList<QDate> today;
    for (const CalendarDay& day : days) {
        if (day.isToday)
            today.append(civilDay(day));
    }
    // Comparing the whole list also shows that exactly one day is marked.
    EXPECT_EQ(today, QList<QDate> { QDate(2025, 3, 2) });
}

TEST(CalendarSummary, DescribesTheSelectedDayAndWhatComesNext)
{
    // The second line looks past the selected day: on Spring Festival itself the next holiday is
    // already 清明.
    EXPECT_EQ(CalendarSummary::text(lunartest::chinaMidnight(QDate(2025, 1, 29))),
        QStringLiteral("乙巳年 正月初一（属蛇） · 春节\n下个节气 立春 2月3日 · 下个节日 清明 4月4日"));
    // On 1 October 2020 two holidays coincide. The line break right after 中秋 in the expected text
    // shows that 国庆 is not added.
    EXPECT_TRUE(CalendarSummary::text(lunartest::chinaMidnight(QDate(2020, 10, 1)))
                    .startsWith(QStringLiteral("庚子年 八月十五（属鼠） · 中秋\n")));
    EXPECT_EQ(CalendarSummary::monthTitle(2025, 3), QStringLiteral("2025年3月"));
}

} // namespace
