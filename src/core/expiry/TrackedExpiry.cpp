#include "expiry/TrackedExpiry.h"

namespace quorvel {

TrackedExpiry TrackedExpiry::rolledForward(const QDateTime& asOf, const ExpiryCalendar& calendar) const
{
    TrackedExpiry rolled = *this;
    if (cycle == ExpiryCycle::oneTime)
        return rolled;
    const QDate today = calendar.day(asOf);
    QDateTime date = expiryDate;
    // Each step starts from the previous date, so a day lowered by a short month stays lowered.
    for (int step = 0; step < maxRollForwardSteps && calendar.day(date) < today; ++step) {
        const std::optional<QDateTime> next = ExpiryCycles::nextDate(cycle, date, calendar);
        if (!next)
            break;
        date = *next;
    }
    rolled.expiryDate = date;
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
