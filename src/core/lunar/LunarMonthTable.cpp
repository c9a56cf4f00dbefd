#include "lunar/LunarMonthTable.h"

#include "lunar/ChineseCalendarReader.h"
#include "lunar/NewMoon.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvel {
namespace {

// ICU dates new moons with an approximate lunar position, and a new moon that falls minutes from
// midnight China time can land on the wrong day (2027-02-06 and 2030-02-03 begin months that
// ICU starts a day late or early). Where a precise new moon lies on the neighbouring day within
// half an hour of midnight, the month starts there. Only years on China's standard time of
// UTC+8 and within the reach of the time-scale formula are corrected.
qint64 correctedMonthStart(qint64 firstDay)
{
    const int year = QDate::fromJulianDay(firstDay).year();
    if (year < 1929 || year > 2100)
        return firstDay;
    const double chinaTime = NewMoon::nearestJulianDate(double(firstDay)) + 8.0 / 24 + 0.5;
    const qint64 newMoonDay = static_cast<qint64>(std::floor(chinaTime));
    const double fromMidnight = std::min(chinaTime - std::floor(chinaTime), std::ceil(chinaTime) - chinaTime);
    if (std::abs(newMoonDay - firstDay) == 1 && fromMidnight < 30.0 / 1440)
        return newMoonDay;
    return firstDay;
}

} // namespace

std::optional<LunarMonthTable> LunarMonthTable::build(int gregorianYear)
{
    if (gregorianYear < firstYear || gregorianYear > lastYear)
        return std::nullopt;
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
            table.correctMonthStarts(firstDay, lastDay);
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

void LunarMonthTable::correctMonthStarts(qint64 yearStart, qint64 yearEnd)
{
    for (Month& month : m_months)
        month.firstDay = correctedMonthStart(month.firstDay);
    // A table must still cover its whole year; a boundary moved across the year's edge stays.
    if (m_months.front().firstDay > yearStart)
        m_months.front().firstDay = yearStart;
    const qint64 end = correctedMonthStart(m_endDay);
    if (end > yearEnd)
        m_endDay = end;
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
