#include "core/expiry/ExpiryCycle.h"

#include <algorithm>
#include <limits>

namespace quorvel::ExpiryCycles {

std::optional<ExpiryCycleStep> stepUnit(ExpiryCycle cycle)
{
    switch (cycle) {
    case ExpiryCycle::oneTime:
        return std::nullopt;
    case ExpiryCycle::monthly:
        return ExpiryCycleStep { ExpiryCycleStep::Unit::month, 1 };
    case ExpiryCycle::quarterly:
        return ExpiryCycleStep { ExpiryCycleStep::Unit::month, 3 };
    case ExpiryCycle::halfYearly:
        return ExpiryCycleStep { ExpiryCycleStep::Unit::month, 6 };
    case ExpiryCycle::yearly:
        return ExpiryCycleStep { ExpiryCycleStep::Unit::year, 1 };
    }
    return std::nullopt;
}

std::optional<QDateTime> advanced(
    ExpiryCycleStep step, const QDateTime& date, qint64 count, const ExpiryCalendar& calendar)
{
    const qint64 months = count * step.inMonths();
    if (months > std::numeric_limits<int>::max() || months < std::numeric_limits<int>::min())
        return std::nullopt;
    return calendar.adding(date, static_cast<int>(months));
}

std::optional<QDateTime> nextDate(ExpiryCycle cycle, const QDateTime& date, const ExpiryCalendar& calendar)
{
    const std::optional<ExpiryCycleStep> step = stepUnit(cycle);
    if (!step)
        return std::nullopt;
    return advanced(*step, date, 1, calendar);
}

namespace {

// Once a chained step can no longer lower the day of the month, the remaining steps are plain
// month arithmetic and can be jumped over at once.
bool dayCanStillDrop(int dayOfMonth, int unchangedForMonths)
{
    // Every month has 28 days; and a day that stayed put through four years of steps has met
    // every month the steps visit, a February outside a leap year included.
    return dayOfMonth > 28 && unchangedForMonths < 48;
}

qint64 monthsFrom(QDate from, QDate to)
{
    return qint64(to.year() - from.year()) * 12 + (to.month() - from.month());
}

} // namespace

QDate steppedDay(QDate day, ExpiryCycleStep step, QDate until, int minimumSteps, int maximumSteps)
{
    const int months = step.inMonths();
    int taken = 0;
    int unchangedForMonths = 0;
    while (taken < maximumSteps && (taken < minimumSteps || day < until)) {
        if (!dayCanStillDrop(day.day(), unchangedForMonths) && taken >= minimumSteps) {
            // Jump to just before `until`, then step the last one or two by hand.
            const qint64 jump
                = std::clamp<qint64>(monthsFrom(day, until) / months - 1, 0, maximumSteps - taken);
            const QDate landed = day.addMonths(static_cast<int>(jump * months));
            if (jump > 0 && landed.isValid()) {
                day = landed;
                taken += static_cast<int>(jump);
                continue;
            }
        }
        const QDate next = day.addMonths(months);
        if (!next.isValid())
            break;
        unchangedForMonths = next.day() == day.day() ? unchangedForMonths + months : 0;
        day = next;
        ++taken;
    }
    return day;
}

} // namespace quorvel::ExpiryCycles
