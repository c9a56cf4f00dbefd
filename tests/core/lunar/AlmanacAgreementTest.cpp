/*
 * Holds the lunar calendar, the holidays and the solar terms against almanac data. The kept year
 * table is compared with a fresh astronomical computation and with a list of leap months. A
 * reference file, adjusted by the departures below, is then unrolled into single days and compared
 * with ChineseLunar, and its new year days are compared with ChineseHolidays. The remaining tests
 * pin single dates that are easily placed a day or a month off.
 */
#include "core/lunar/AstronomicalCalendar.h"
#include "core/lunar/ChineseHolidays.h"
#include "core/lunar/ChineseLunar.h"
#include "core/lunar/LunarYearTable.h"
#include "core/lunar/SolarTerms.h"

#include "core/lunar/LunarTestTimes.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace quorvel;
using namespace quorvel::lunartest;

namespace {

// The leap months almanacs print for 1900 to 2100, by the Gregorian year of their 正月.
const std::map<int, int> almanacLeapMonths = {
    { 1900, 8 },
    { 1903, 5 },
    { 1906, 4 },
    { 1909, 2 },
    { 1911, 6 },
    { 1914, 5 },
    { 1917, 2 },
    { 1919, 7 },
    { 1922, 5 },
    { 1925, 4 },
    { 1928, 2 },
    { 1930, 6 },
    { 1933, 5 },
    { 1936, 3 },
    { 1938, 7 },
    { 1941, 6 },
    { 1944, 4 },
    { 1947, 2 },
    { 1949, 7 },
    { 1952, 5 },
    { 1955, 3 },
    { 1957, 8 },
    { 1960, 6 },
    { 1963, 4 },
    { 1966, 3 },
    { 1968, 7 },
    { 1971, 5 },
    { 1974, 4 },
    { 1976, 8 },
    { 1979, 6 },
    { 1982, 4 },
    { 1984, 10 },
    { 1987, 6 },
    { 1990, 5 },
    { 1993, 3 },
    { 1995, 8 },
    { 1998, 5 },
    { 2001, 4 },
    { 2004, 2 },
    { 2006, 7 },
    { 2009, 5 },
    { 2012, 4 },
    { 2014, 9 },
    { 2017, 6 },
    { 2020, 4 },
    { 2023, 2 },
    { 2025, 6 },
    { 2028, 5 },
    { 2031, 3 },
    { 2033, 11 },
    { 2036, 6 },
    { 2039, 5 },
    { 2042, 2 },
    { 2044, 7 },
    { 2047, 5 },
    { 2050, 3 },
    { 2052, 8 },
    { 2055, 6 },
    { 2058, 4 },
    { 2061, 3 },
    { 2063, 7 },
    { 2066, 5 },
    { 2069, 4 },
    { 2071, 8 },
    { 2074, 6 },
    { 2077, 4 },
    { 2080, 3 },
    { 2082, 7 },
    { 2085, 5 },
    { 2088, 4 },
    { 2090, 8 },
    { 2093, 6 },
    { 2096, 4 },
    { 2099, 2 },
};

// Where this calendar departs from the reference computation in tests/data/lunar, and why.
struct Departure {
    int year;
    // One digit for each month in order, the leap month included, with 1 for a long month. That
    // makes 13 digits for 1906, which has a leap month, and 12 for 2057, which has none.
    const char* monthLengths;
};
// A moved new moon shortens the month before it. In 2057 the eighth digit is 0, so 八月, which
// begins on 30 August, has 29 days and 九月 begins on 28 September.
const Departure departures[] = {
    // Before 1929 days are counted in Beijing local time. The new moon that begins 四月 fell at
    // 00:06 on 24 April 1906 in UTC+8, which the reference counts in, but at 23:52 on the 23rd in
    // Beijing.
    { 1906, "0101101010101" },
    // The new moon that begins 九月 falls within seconds of midnight on 28 September 2057: 23:59:57
    // by this computation and 23:59:50 by another; the reference places it just after midnight.
    { 2057, "011010101010" },
};

// Puts the first digit in bit 0, so bit i belongs to the month at index i of the year, the leap
// month counted in its place. "011010101010" sets bits 1, 2, 4, 6, 8 and 10, which is 0x556.
std::uint16_t longMonthBits(QByteArrayView digits)
{
    std::uint16_t bits = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits[i] == '1')
            bits |= static_cast<std::uint16_t>(1u << i);
    }
    return bits;
}

// Reads one record a line: year, ISO date of the new year, leap month or 0, and the month length
// digits. An unreadable file or a malformed line gives an empty list instead of a partial one, and
// the day-by-day test fails on that through its count of 201.
std::vector<LunarYearRecord> referenceYears()
{
    QFile file(QStringLiteral(QUORVEL_TEST_DATA "/lunar/almanac-years.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<LunarYearRecord> years;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        // Fields are parted by exactly one space; a doubled space adds an empty field and makes
        // the whole file count as malformed.
        if (fields.size() != 4)
            return {};
        LunarYearRecord record;
        record.year = fields[0].toInt();
        record.newYearDay = QDate::fromString(QString::fromLatin1(fields[1]), Qt::ISODate).toJulianDay();
        record.leapMonth = fields[2].toInt();
        record.longMonths = longMonthBits(fields[3]);
        // Only the month lengths are replaced. The new year day and the leap month stay as the
        // reference gives them.
        for (const Departure& departure : departures) {
            if (departure.year == record.year)
                record.longMonths = longMonthBits(departure.monthLengths);
        }
        years.push_back(record);
    }
    return years;
}

// Place of a year in the cycle of sixty, from 1 to 60, with 1984 as 1. Adding 60 before the second
// remainder keeps earlier years positive: 1900 gives -84, then -24, then 36, and so 37.
int cyclicYear(int gregorianYear)
{
    return ((gregorianYear - 1984) % 60 + 60) % 60 + 1;
}

struct AlmanacMonthDay {
    QDate day;
    const char16_t* monthDay;
};

} // namespace

TEST(AlmanacAgreement, TheKeptTableIsTheAstronomicalComputation)
{
    // The table is data written ahead of time, so a change to the computation has to be followed
    // by generating it again, or the two part here.
    const std::vector<LunarYearRecord> computed
        = AstronomicalCalendar::years(LunarYearTable::firstYear, LunarYearTable::lastYear);
    ASSERT_EQ(computed.size(), std::size_t(LunarYearTable::lastYear - LunarYearTable::firstYear + 1));
    for (const LunarYearRecord& year : computed)
        EXPECT_EQ(LunarYearTable::record(year.year), year)
            << "run tools/lunar-table again; year " << year.year;
    // One year beyond either end has to give no record, not the record of the nearest year.
    EXPECT_FALSE(LunarYearTable::record(LunarYearTable::firstYear - 1));
    EXPECT_FALSE(LunarYearTable::record(LunarYearTable::lastYear + 1));
}

TEST(AlmanacAgreement, LeapMonthsAreThoseAlmanacsPrint)
{
    for (int year = LunarYearTable::firstYear; year <= LunarYearTable::lastYear; ++year) {
        const auto found = almanacLeapMonths.find(year);
        // Zero stands for a year without a leap month, as in the records themselves.
        const int expected = found == almanacLeapMonths.end() ? 0 : found->second;
        EXPECT_EQ(LunarYearTable::record(year)->leapMonth, expected) << year;
    }
}

// Every day of every month from 1901 to 2100, against the independent reference.
TEST(AlmanacAgreement, EveryDayOf1901To2100CarriesTheAlmanacDate)
{
    const std::vector<LunarYearRecord> reference = referenceYears();
    // One record for each lunar year from 1900 to 2100. The year 1900 is needed because the first
    // weeks of 1901 still belong to it.
    ASSERT_EQ(reference.size(), std::size_t(201));
    int wrongDays = 0;
    for (const LunarYearRecord& year : reference) {
        EXPECT_EQ(
            year.leapMonth, almanacLeapMonths.contains(year.year) ? almanacLeapMonths.at(year.year) : 0);
        qint64 day = year.newYearDay;
        int number = 0;
        for (int index = 0; index < year.monthCount(); ++index) {
            // The leap month directly follows the month whose number it repeats. In 2025, with
            // leap month 6, indexes 0 to 5 are months 1 to 6, index 6 is the leap month, and index
            // 7 is month 7. The test for zero keeps the first month of an ordinary year from
            // counting as leap.
            const bool isLeap = year.leapMonth != 0 && index == year.leapMonth;
            // The number stands still on the leap month, which therefore carries the number of the
            // month before it.
            number += isLeap ? 0 : 1;
            // The running day advances together with the day of the month, also for days skipped
            // below. It is never set again within a year, so one wrong month length shifts all
            // later months of that year.
            for (int dayOfMonth = 1; dayOfMonth <= year.monthLength(index); ++dayOfMonth, ++day) {
                const QDate civil = QDate::fromJulianDay(day);
                // Lunar year 1900 begins before 1901 and lunar year 2100 ends after 2100; their
                // outer days are left aside.
                if (civil.year() < 1901 || civil.year() > 2100)
                    continue;
                const LunarDayNumbers expected { cyclicYear(year.year), number, dayOfMonth, isLeap };
                // An absent answer differs from the expected numbers and counts as wrong. The
                // count goes on past ten while the messages stop, so one shifted month does not
                // flood the output.
                if (ChineseLunar::numbersOn(civil) != expected && ++wrongDays <= 10)
                    ADD_FAILURE() << civil.toString(Qt::ISODate).toStdString() << " should be month "
                                  << number << (isLeap ? " (leap)" : "") << " day " << dayOfMonth;
            }
        }
    }
    EXPECT_EQ(wrongDays, 0);
}

TEST(AlmanacAgreement, GivesTheDatesWherePlatformCalendarsErr)
{
    // Several entries sit on both sides of a month boundary. In 1987 the leap month runs from 26
    // July to 23 August, 29 days, so 七月 has to begin on the 24th.
    const AlmanacMonthDay days[] = {
        { { 1987, 7, 25 }, u"六月三十" },
        { { 1987, 7, 26 }, u"闰六月初一" },
        { { 1987, 8, 23 }, u"闰六月廿九" },
        { { 1987, 8, 24 }, u"七月初一" },
        { { 1917, 3, 23 }, u"闰二月初一" },
        { { 1922, 6, 25 }, u"闰五月初一" },
        { { 1954, 2, 3 }, u"正月初一" },
        { { 1955, 2, 22 }, u"二月初一" },
        { { 1999, 1, 17 }, u"腊月初一" },
        { { 2012, 8, 17 }, u"七月初一" },
        { { 2018, 11, 7 }, u"九月三十" },
        { { 2018, 11, 8 }, u"十月初一" },
        { { 2070, 3, 12 }, u"二月初一" },
        { { 2033, 12, 22 }, u"闰冬月初一" },
        { { 2034, 1, 20 }, u"腊月初一" },
        { { 2097, 8, 7 }, u"七月初一" },
    };
    for (const AlmanacMonthDay& expected : days) {
        const std::optional<LunarDate> date
            = ChineseLunar::date(chinaTime(expected.day), ChineseLunar::timeZone());
        ASSERT_TRUE(date) << expected.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(date->monthDay(), QString::fromUtf16(expected.monthDay))
            << expected.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(AlmanacAgreement, HolidaysFollowTheCorrectedMonths)
{
    struct Case {
        QDate day;
        const char16_t* name;
    };
    // Spring Festival is the first day of the first month and 中秋 the fifteenth of the eighth, so a
    // month begun a day off moves the holiday with it.
    const Case cases[] = {
        { { 1954, 2, 3 }, u"春节" },
        { { 1954, 9, 11 }, u"中秋" },
        { { 1987, 1, 29 }, u"春节" },
        { { 1987, 10, 7 }, u"中秋" },
        { { 2027, 2, 6 }, u"春节" },
        { { 2030, 2, 3 }, u"春节" },
        { { 2057, 2, 4 }, u"春节" },
        { { 2057, 9, 13 }, u"中秋" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChineseHolidays::holiday(chinaTime(c.day)), QString::fromUtf16(c.name))
            << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(AlmanacAgreement, SpringFestivalOfEveryYearIsTheAlmanacs)
{
    for (const LunarYearRecord& year : referenceYears()) {
        if (year.year < 1901)
            continue;
        // The reference keeps its new years as Julian day numbers, which have to be turned into a
        // civil date before a time in China can be made.
        const QDate newYear = QDate::fromJulianDay(year.newYearDay);
        EXPECT_EQ(ChineseHolidays::holiday(chinaTime(newYear)), QStringLiteral("春节")) << year.year;
    }
}

// Days on which the low-precision solar formula named the day before or after.
TEST(AlmanacAgreement, SolarTermsBeginOnThePublishedDays)
{
    struct TermDay {
        QDate day;
        const char16_t* name;
    };
    const TermDay days[] = {
        { { 1912, 10, 9 }, u"寒露" },
        { { 1917, 12, 8 }, u"大雪" },
        { { 1919, 8, 8 }, u"立秋" },
        { { 1923, 2, 19 }, u"雨水" },
        { { 1950, 4, 20 }, u"谷雨" },
        { { 1951, 12, 23 }, u"冬至" },
        { { 2014, 3, 6 }, u"惊蛰" },
        { { 2016, 7, 7 }, u"小暑" },
        { { 2021, 12, 21 }, u"冬至" },
        { { 2045, 7, 7 }, u"小暑" },
        { { 2047, 3, 6 }, u"惊蛰" },
        { { 2051, 3, 20 }, u"春分" },
        { { 2082, 1, 20 }, u"大寒" },
        { { 2097, 5, 5 }, u"立夏" },
    };
    for (const TermDay& expected : days) {
        SCOPED_TRACE(expected.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day)), QString::fromUtf16(expected.name));
        // Neighbouring terms lie about two weeks apart, so the days on either side have no term of
        // their own. Checking both shows that a name appears on its first day alone and has not
        // slipped either way.
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day.addDays(-1))), std::nullopt);
        EXPECT_EQ(SolarTerms::term(chinaTime(expected.day.addDays(1))), std::nullopt);
    }
}
