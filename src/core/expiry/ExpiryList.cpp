/*
 * Counts and orders items by the days they have left. Each item is first rolled forward to asOf,
 * so the counts and the sorted list rest on the same dates, and the lists passed in stay
 * unchanged.
 */
#include "core/expiry/ExpiryList.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvel::ExpiryList {

ExpiryAttentionSummary attentionSummary(const QList<TrackedExpiry>& items, const QDateTime& asOf,
    qint64 thresholdDays, const ExpiryCalendar& calendar)
{
    qint64 expired = 0;
    qint64 dueSoon = 0;
    for (const TrackedExpiry& item : items) {
        const qint64 days = item.rolledForward(asOf, calendar).daysRemaining(asOf, calendar);
        // With a threshold of 7, -1 counts as expired, 0 and 7 as due soon, and 8 as neither.
        if (days < 0)
            ++expired;
        else if (days <= thresholdDays)
            ++dueSoon;
    }
    return { expired, dueSoon };
}

qint64 attentionCount(const QList<TrackedExpiry>& items, const QDateTime& asOf, qint64 thresholdDays,
    const ExpiryCalendar& calendar)
{
    return attentionSummary(items, asOf, thresholdDays, calendar).totalCount();
}

QList<TrackedExpiry> prepared(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    // Days are worked out once per item and kept beside it, so the sort compares plain numbers
    // instead of repeating calendar work.
    std::vector<std::pair<qint64, TrackedExpiry>> keyed;
    keyed.reserve(items.size());
    for (const TrackedExpiry& item : items) {
        TrackedExpiry rolled = item.rolledForward(asOf, calendar);
        const qint64 days = rolled.daysRemaining(asOf, calendar);
        keyed.emplace_back(days, std::move(rolled));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const auto& left, const auto& right) { return left.first < right.first; });
    QList<TrackedExpiry> ordered;
    ordered.reserve(items.size());
    for (auto& entry : keyed)
        ordered.append(std::move(entry.second));
    return ordered;
}

// Gives the rolled-forward copy, not the stored item. Negative days sort first, so an item still
// expired after rolling comes before those yet to fall due.
std::optional<TrackedExpiry> next(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    const QList<TrackedExpiry> ordered = prepared(items, asOf, calendar);
    if (ordered.isEmpty())
        return std::nullopt;
    return ordered.first();
}

} // namespace quorvel::ExpiryList
