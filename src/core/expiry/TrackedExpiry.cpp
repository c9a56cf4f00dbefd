#include "core/expiry/TrackedExpiry.h"

namespace quorvel {

TrackedExpiry TrackedExpiry::rolledForward(const QDateTime& asOf, const ExpiryCalendar& calendar) const
{
    TrackedExpiry rolled = *this;
    const std::optional<ExpiryCycleStep> step = ExpiryCycles::stepUnit(cycle);
    const QDate today = calendar.day(asOf);
    const QDateTime local = expiryDate.toTimeZone(calendar.timeZone());
    QDate day = local.date();
    if (!step || !day.isValid() || day >= today)
        return rolled;
    // Stepping whole days and placing the time of day once at the end keeps the steps free of
    // time zone lookups.
    day = ExpiryCycles::steppedDay(day, *step, today, 0, maxRollForwardSteps);
    if (const std::optional<QDateTime> moved = calendar.at(day, local.time()))
        rolled.expiryDate = *moved;
    return rolled;
}

qint64 TrackedExpiry::daysRemaining(const QDateTime& asOf, const ExpiryCalendar& calendar) const
{
    return calendar.daysBetween(asOf, expiryDate);
}

ExpiryUrgency TrackedExpiry::urgency(const QDateTime& asOf, const ExpiryCalendar& calendar) const
{
    return ExpiryUrgencies::from(daysRemaining(asOf, calendar));
}

} // namespace quorvel
