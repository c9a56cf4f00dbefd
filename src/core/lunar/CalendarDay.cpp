/*
 * Picks a cell's caption by early returns, so a holiday hides a solar term.
 */
#include "core/lunar/CalendarDay.h"

namespace quorvel {

QString CalendarDay::subtitle() const
{
    if (holiday)
        return *holiday;
    if (solarTerm)
        return *solarTerm;
    if (lunar.day == 1)
        return lunar.monthName;
    return lunar.dayName;
}

} // namespace quorvel
