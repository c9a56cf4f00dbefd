/*
 * Counts the payment days of an item up to a given day and multiplies that count by its amount, so
 * the total assumes the current amount for every payment.
 */
#include "core/expiry/ExpiryHistory.h"

namespace quorvel::ExpiryHistory {

qint64 paymentsToDate(
    const QDateTime& start, ExpiryCycle cycle, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    const QDate today = calendar.day(asOf);
    const QDate first = calendar.day(start);
    if (!first.isValid() || !today.isValid() || first > today)
        return 0;
    const std::optional<ExpiryCycleStep> step = ExpiryCycles::stepUnit(cycle);
    // A cycle without a step doesn't repeat, so its start is the one payment.
    if (!step)
        return 1;
    // Payment days are whole days, so plain date arithmetic suffices: no time zone lookups
    // for up to 6000 dates.
    qint64 count = 0;
    while (count < maxPayments) {
        // Multiplying from the first date keeps the day of the month; stepping from the previous
        // payment would stay on the 28th after February.
        const QDate payment = first.addMonths(static_cast<int>(count * step->inMonths()));
        if (!payment.isValid() || payment > today)
            break;
        ++count;
    }
    return count;
}

std::optional<Cumulative> cumulative(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    if (!item.startDate || !item.amount)
        return std::nullopt;
    const qint64 payments = paymentsToDate(*item.startDate, item.cycle, asOf, calendar);
    if (payments == 0)
        return std::nullopt;
    return Cumulative { payments, *item.amount * static_cast<double>(payments), item.currency };
}

} // namespace quorvel::ExpiryHistory
