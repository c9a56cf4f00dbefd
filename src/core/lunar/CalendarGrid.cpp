/*
 * Builds the month grid by walking 42 civil days from the Monday on or before the first and asking
 * the lunar, solar-term and holiday lookups about the start of each. The cells, the mark for today
 * and startOfDay() share one zone.
 */
#include "core/lunar/CalendarGrid.h"

#include "core/lunar/ChineseHolidays.h"
#include "core/lunar/ChineseLunar.h"
#include "core/lunar/SolarTerms.h"

namespace quorvel {

const QTimeZone& CalendarGrid::timeZone()
{
    return ChineseLunar::timeZone();
}

QDateTime CalendarGrid::startOfDay(const QDateTime& instant)
{
    if (!instant.isValid())
        return {};
    // 17:00 UTC on 1 March is already 01:00 on 2 March in China, so the result is the midnight
    // that opens 2 March.
    return instant.toTimeZone(timeZone()).date().startOfDay(timeZone());
}

QList<CalendarDay> CalendarGrid::make(int year, int month, const QDateTime& today)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    // Monday opens the week: a Monday first has no leading days, a Sunday first has six.
    const int leadingDays = first.dayOfWeek() - 1;
    const QDate gridStart = first.addDays(-leadingDays);
    // An invalid `today` leaves a null date, which equals no cell's day, so none is marked.
    const QDate todayDay = today.isValid() ? today.toTimeZone(timeZone()).date() : QDate();

    QList<CalendarDay> days;
    days.reserve(cellCount);
    for (int i = 0; i < cellCount; ++i) {
        const QDate civil = gridStart.addDays(i);
        const QDateTime start = civil.startOfDay(timeZone());
        // A day skipped here makes the list shorter than cellCount.
        if (!civil.isValid() || !start.isValid())
            continue;
        CalendarDay day;
        day.date = start;
        day.gregorianDay = civil.day();
        day.isCurrentMonth = civil.month() == month && civil.year() == year;
        day.isToday = civil == todayDay;
        if (const std::optional<LunarDate> lunar = ChineseLunar::date(start, timeZone()))
            day.lunar = *lunar;
        day.solarTerm = SolarTerms::term(start);
        day.holiday = ChineseHolidays::holiday(start);
        days.append(std::move(day));
    }
    return days;
}

} // namespace quorvel
