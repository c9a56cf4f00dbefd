/*
 * Checks the yearly list of Chinese holidays, the holiday on a given instant and the next one
 * after it. Expected dates are written as plain month and day numbers and turned into midnights in
 * China by the helpers, in the form the calendar itself returns. Instants given in other zones
 * show that the day is taken in China time, and extreme years show that undatable holidays are
 * left out.
 */
#include "core/lunar/ChineseHolidays.h"

#include "core/lunar/LunarTestTimes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;
using namespace quorvel::lunartest;

namespace {

struct HolidayDay {
    const char16_t* name;
    int month;
    int day;
};

struct HolidayYear {
    int year;
    // The order matters, because the lists are compared element by element, down to the two
    // holidays that share 1 October 2020.
    std::vector<HolidayDay> holidays;
};

// In date order; 中秋 and 国庆 share 1 October 2020, and 中秋 follows 国庆 in 2025.
const HolidayYear holidayYears[] = {
    { 2020,
        { { u"元旦", 1, 1 }, { u"春节", 1, 25 }, { u"清明", 4, 4 }, { u"劳动节", 5, 1 }, { u"端午", 6, 25 },
            { u"中秋", 10, 1 }, { u"国庆", 10, 1 } } },
    { 2023,
        { { u"元旦", 1, 1 }, { u"春节", 1, 22 }, { u"清明", 4, 5 }, { u"劳动节", 5, 1 }, { u"端午", 6, 22 },
            { u"中秋", 9, 29 }, { u"国庆", 10, 1 } } },
    { 2024,
        { { u"元旦", 1, 1 }, { u"春节", 2, 10 }, { u"清明", 4, 4 }, { u"劳动节", 5, 1 }, { u"端午", 6, 10 },
            { u"中秋", 9, 17 }, { u"国庆", 10, 1 } } },
    { 2025,
        { { u"元旦", 1, 1 }, { u"春节", 1, 29 }, { u"清明", 4, 4 }, { u"劳动节", 5, 1 }, { u"端午", 5, 31 },
            { u"国庆", 10, 1 }, { u"中秋", 10, 6 } } },
    { 2026,
        { { u"元旦", 1, 1 }, { u"春节", 2, 17 }, { u"清明", 4, 5 }, { u"劳动节", 5, 1 }, { u"端午", 6, 19 },
            { u"中秋", 9, 25 }, { u"国庆", 10, 1 } } },
};

// Builds the expected value with the instant at which the day begins in China, so a right name at
// another hour of the day does not match.
NamedDay holiday(const char16_t* name, QDate day)
{
    return { QString::fromUtf16(name), chinaMidnight(day) };
}

QList<NamedDay> expectedHolidays(const HolidayYear& year)
{
    QList<NamedDay> list;
    for (const HolidayDay& day : year.holidays)
        list.append(holiday(day.name, QDate(year.year, day.month, day.day)));
    return list;
}

} // namespace

TEST(ChineseHolidays, ListsTheSevenHolidaysOfAYearByDate)
{
    for (const HolidayYear& year : holidayYears) {
        SCOPED_TRACE(year.year);
        const QList<NamedDay> holidays = ChineseHolidays::holidays(year.year);
        EXPECT_EQ(holidays, expectedHolidays(year));
        // QDateTime equality compares instants, so the clock time in the calendar's own zone is
        // checked separately.
        for (const NamedDay& day : holidays)
            EXPECT_EQ(day.date.toTimeZone(ChineseHolidays::timeZone()).time(), QTime(0, 0));
    }
}

TEST(ChineseHolidays, NamesTheHolidayOfTheDayInChinaTime)
{
    struct Case {
        QDateTime instant;
        std::optional<QString> expected;
    };
    // 16:30 UTC is 00:30 on the next day in China. So 31 January is already 1 February and has no
    // holiday, while 28 January is already Spring Festival. 20:00 in New York on 30 September is
    // 08:00 on 1 October in China. An invalid instant has no holiday.
    const Case cases[] = {
        { chinaTime({ 2020, 10, 1 }), QStringLiteral("中秋") },
        { chinaTime({ 2025, 10, 2 }), std::nullopt },
        { utcTime({ 2025, 1, 31 }, 16, 30), std::nullopt },
        { utcTime({ 2025, 1, 28 }, 16, 30), QStringLiteral("春节") },
        { QDateTime(QDate(2025, 9, 30), QTime(20, 0), QTimeZone("America/New_York")),
            QStringLiteral("国庆") },
        { QDateTime(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseHolidays::holiday(c.instant), c.expected)
            << c.instant.toString(Qt::ISODate).toStdString();
}

TEST(ChineseHolidays, FindsTheNextHolidayAfterTheDay)
{
    struct Case {
        QDateTime instant;
        std::optional<NamedDay> expected;
    };
    // The search starts after the day itself: on 1 January 2025 it gives 春节, not 元旦. From 31
    // December it goes on into the next year, and of two holidays on one day it gives the first in
    // the list, 中秋 in 2020.
    const Case cases[] = {
        { chinaTime({ 2025, 12, 31 }), holiday(u"元旦", { 2026, 1, 1 }) },
        { chinaTime({ 2025, 1, 1 }), holiday(u"春节", { 2025, 1, 29 }) },
        { chinaTime({ 2020, 9, 30 }), holiday(u"中秋", { 2020, 10, 1 }) },
        { chinaTime({ 2025, 10, 1 }), holiday(u"中秋", { 2025, 10, 6 }) },
        { QDateTime(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseHolidays::nextHoliday(c.instant), c.expected)
            << c.instant.toString(Qt::ISODate).toStdString();
}

TEST(ChineseHolidays, LeavesOutTheHolidaysItCannotDate)
{
    // Beyond the years the Chinese calendar is read for only the Gregorian and solar holidays remain.
    QStringList names;
    // Year 10000 is one past the last year for which ChineseLunar gives a date.
    for (const NamedDay& day : ChineseHolidays::holidays(10000))
        names.append(day.name);
    EXPECT_FALSE(names.contains(QStringLiteral("春节")));
    EXPECT_FALSE(names.contains(QStringLiteral("端午")));
    EXPECT_FALSE(names.contains(QStringLiteral("中秋")));
    EXPECT_TRUE(names.contains(QStringLiteral("元旦")));
    EXPECT_TRUE(names.contains(QStringLiteral("国庆")));

    // At the ends of the int range not even the Gregorian holidays can be dated, so the list is
    // empty.
    EXPECT_TRUE(ChineseHolidays::holidays(std::numeric_limits<int>::max()).isEmpty());
    EXPECT_TRUE(ChineseHolidays::holidays(std::numeric_limits<int>::min()).isEmpty());
    const QDateTime last
        = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max(), QTimeZone::utc());
    // This is the last instant that 64-bit milliseconds can hold; a later holiday could not be
    // expressed as one, so the answer has to be empty.
    EXPECT_EQ(ChineseHolidays::nextHoliday(last), std::nullopt);
}
