/*
 * Checks computed new moon instants against published ones, then checks that lunar month days and
 * the Spring Festival follow from them. In the 2027 and 2030 cases the new moon falls minutes from
 * midnight in China, so a small error in time moves the month by a day.
 */
#include "core/lunar/NewMoon.h"
#include "core/lunar/ChineseHolidays.h"
#include "core/lunar/ChineseLunar.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {
double julianDate(const QDateTime& utc)
{
    // 2440587.5 is the Julian date of the Unix epoch, so noon UTC on 1 January 1970 gives
    // 2440588.0.
    return 2440587.5 + static_cast<double>(utc.toMSecsSinceEpoch()) / 86400000.0;
}
} // namespace

TEST(NewMoon, MatchesPublishedInstantsWithinAMinute)
{
    const QTimeZone utc(0);
    const QDateTime published[] = {
        QDateTime(QDate(2024, 2, 9), QTime(22, 59), utc),
        QDateTime(QDate(2025, 1, 29), QTime(12, 36), utc),
        QDateTime(QDate(2027, 2, 6), QTime(15, 56), utc),
        QDateTime(QDate(2030, 2, 2), QTime(16, 7), utc),
        QDateTime(QDate(1984, 2, 1), QTime(23, 46), utc),
    };
    for (const QDateTime& instant : published) {
        const double expected = julianDate(instant);
        // Nine days is less than half a lunar month of about 29.5 days, so the new moon nearest to
        // the shifted date is still the expected one.
        EXPECT_NEAR(NewMoon::nearestJulianDate(expected + 9.0), expected, 1.0 / 1440)
            << instant.toString(Qt::ISODate).toStdString();
    }
}

// New moons minutes from midnight China time that the platform calendar dates on the wrong day.
TEST(NewMoon, MonthsBeginOnTheDayOfTheTrueNewMoon)
{
    struct Case {
        QDate day;
        const char* expected;
    };
    const Case cases[] = {
        { QDate(2027, 2, 5), "腊月廿九" },
        { QDate(2027, 2, 6), "正月初一" },
        { QDate(2030, 2, 2), "腊月三十" },
        { QDate(2030, 2, 3), "正月初一" },
    };
    // The new moon of 2 February 2030 at 16:07 UTC is at 00:07 on 3 February in China, so 2
    // February still belongs to the old month.
    for (const Case& c : cases) {
        const auto date = ChineseLunar::date(
            QDateTime(c.day, QTime(12, 0), ChineseLunar::timeZone()), ChineseLunar::timeZone());
        ASSERT_TRUE(date) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(date->monthDay(), QString::fromUtf8(c.expected))
            << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(NewMoon, SpringFestivalFollowsTheCorrectedMonth)
{
    const auto noon = [](QDate day) { return QDateTime(day, QTime(12, 0), ChineseLunar::timeZone()); };
    EXPECT_EQ(ChineseHolidays::holiday(noon(QDate(2027, 2, 6))), QStringLiteral("春节"));
    EXPECT_EQ(ChineseHolidays::holiday(noon(QDate(2027, 2, 7))), std::nullopt);
}
