#include "expiry/ExpiryCycle.h"

#include <limits>

namespace quorvel::ExpiryCycles {

std::optional<ExpiryCycleStep> stepUnit(ExpiryCycle cycle)
{
    switch (cycle) {
    case ExpiryCycle::oneTime: return std::nullopt;
    case ExpiryCycle::monthly: return ExpiryCycleStep {ExpiryCycleStep::Unit::month, 1};
    case ExpiryCycle::quarterly: return ExpiryCycleStep {ExpiryCycleStep::Unit::month, 3};
    case ExpiryCycle::halfYearly: return ExpiryCycleStep {ExpiryCycleStep::Unit::month, 6};
    case ExpiryCycle::yearly: return ExpiryCycleStep {ExpiryCycleStep::Unit::year, 1};
    }
    return std::nullopt;
}

std::optional<QDateTime> advanced(ExpiryCycleStep step, const QDateTime& date, qint64 count,
                                  const ExpiryCalendar& calendar)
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

} // namespace quorvel::ExpiryCycles
