#include "core/lunar/LunarMonthTable.h"

#include "core/lunar/ChineseCalendarReader.h"
#include "core/lunar/LunarYearTable.h"

#include <algorithm>
#include <iterator>

namespace quorvel {
namespace {

// The sexagenary number (1 = 甲子) of the Chinese year whose 正月 begins in a Gregorian year; 1984 was 甲子.
int cyclicYear(int gregorianYear)
{
    constexpr int cycle = 60;
    return ((gregorianYear - 1984) % cycle + cycle) % cycle + 1;
}

} // namespace

std::optional<LunarMonthTable> LunarMonthTable::build(int gregorianYear)
{
    if (gregorianYear < firstYear || gregorianYear > lastYear)
        return std::nullopt;
    if (gregorianYear > LunarYearTable::firstYear && gregorianYear <= LunarYearTable::lastYear)
        return fromYearTable(gregorianYear);
    const qint64 firstDay = QDate(gregorianYear, 1, 1).toJulianDay();
    const qint64 lastDay = QDate(gregorianYear, 12, 31).toJulianDay();

    ChineseCalendarReader calendar;
    const std::optional<LunarDayNumbers> first = calendar.numbersOn(QDate::fromJulianDay(firstDay));
    if (!first || first->day < 1 || first->day > 30)
        return std::nullopt;
    LunarDayNumbers firstMonth = *first;
    firstMonth.day = 1;

    LunarMonthTable table;
    table.m_months.push_back({ firstDay - (first->day - 1), firstMonth });
    // Every step moves at least 29 days on, so the loop ends after some 14 months.
    for (;;) {
        const std::optional<Month> next = monthAfter(calendar, table.m_months.back().firstDay);
        if (!next)
            return std::nullopt;
        if (next->firstDay > lastDay) {
            table.m_endDay = next->firstDay;
            return table;
        }
        table.m_months.push_back(*next);
    }
}

// A lunar month lasts 29 or 30 days, so 30 days after its start lies on the first or second day
// of the next month: one reading finds where that month starts and what it is.
std::optional<LunarMonthTable::Month> LunarMonthTable::monthAfter(
    ChineseCalendarReader& calendar, qint64 monthStart)
{
    const qint64 probe = monthStart + 30;
    std::optional<LunarDayNumbers> numbers = calendar.numbersOn(QDate::fromJulianDay(probe));
    if (!numbers || (numbers->day != 1 && numbers->day != 2))
        return std::nullopt;
    const qint64 firstDay = probe - (numbers->day - 1);
    numbers->day = 1;
    return Month { firstDay, *numbers };
}

// The Chinese years whose 正月 begins in the year before and in the year itself cover it, from
// some day in January or February of the year before to one in January or February of the next.
LunarMonthTable LunarMonthTable::fromYearTable(int gregorianYear)
{
    LunarMonthTable table;
    for (const int year : { gregorianYear - 1, gregorianYear }) {
        const LunarYearRecord record = *LunarYearTable::record(year);
        qint64 firstDay = record.newYearDay;
        int number = 0;
        for (int index = 0; index < record.monthCount(); ++index) {
            // The leap month follows the month whose number it repeats.
            const bool isLeap = record.leapMonth != 0 && index == record.leapMonth;
            if (!isLeap)
                ++number;
            table.m_months.push_back({ firstDay, LunarDayNumbers { cyclicYear(year), number, 1, isLeap } });
            firstDay += record.monthLength(index);
        }
        table.m_endDay = firstDay;
    }
    return table;
}

std::optional<LunarDayNumbers> LunarMonthTable::numbersOn(QDate civilDay) const
{
    const qint64 day = civilDay.toJulianDay();
    if (!civilDay.isValid() || m_months.empty() || day < m_months.front().firstDay || day >= m_endDay)
        return std::nullopt;
    const auto next = std::upper_bound(m_months.begin(), m_months.end(), day,
        [](qint64 wanted, const Month& month) { return wanted < month.firstDay; });
    const Month& month = *std::prev(next);
    LunarDayNumbers numbers = month.numbers;
    numbers.day = static_cast<int>(day - month.firstDay) + 1;
    return numbers;
}

} // namespace quorvel
