/*
 * Checks the label that joins month/day, weekday and Chinese lunar day, all taken from the local
 * day of an instant in a given time zone.
 */
#include "core/shell/MenuBarDate.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(MenuBarDate, MonthDayWeekdayAndTheLunarDayOfTheSameLocalDay)
{
    const QTimeZone shanghai("Asia/Shanghai");
    const QTimeZone losAngeles("America/Los_Angeles");
    // Noon in Shanghai is 04:00 UTC, which is 20:00 on 9 February in Los Angeles, so one instant
    // gives two labels.
    const QDateTime newYear(QDate(2024, 2, 10), QTime(12, 0), shanghai);
    EXPECT_EQ(MenuBarDate::label(newYear, shanghai), QStringLiteral("2/10 周六 · 正月初一"));
    // The same instant is still the eve in California, and the lunar part follows.
    EXPECT_EQ(MenuBarDate::label(newYear, losAngeles), QStringLiteral("2/9 周五 · 腊月三十"));
    EXPECT_EQ(MenuBarDate::label(QDateTime(QDate(2024, 2, 11), QTime(9, 0), shanghai), shanghai),
        QStringLiteral("2/11 周日 · 正月初二"));
}

TEST(MenuBarDate, ALeapMonthIsMarkedBeforeTheMonthName)
{
    const QTimeZone shanghai("Asia/Shanghai");
    // In 2023 a second lunar month followed the ordinary one from 22 March, so 1 April is its
    // eleventh day.
    EXPECT_EQ(MenuBarDate::label(QDateTime(QDate(2023, 4, 1), QTime(8, 0), shanghai), shanghai),
        QStringLiteral("4/1 周六 · 闰二月十一"));
}
