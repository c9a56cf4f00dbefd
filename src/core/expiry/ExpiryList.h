#pragma once

#include "core/expiry/ExpiryAttentionSummary.h"
#include "core/expiry/TrackedExpiry.h"

#include <QList>

#include <optional>

namespace quorvel {

// Views over the whole list: what needs attention, and the order the dashboard shows.
namespace ExpiryList {

// Items rolled forward, then counted: expired below 0 days, due soon from 0 to `thresholdDays`.
// Muted items count like any other.
ExpiryAttentionSummary attentionSummary(const QList<TrackedExpiry>& items, const QDateTime& asOf,
    qint64 thresholdDays, const ExpiryCalendar& calendar);
qint64 attentionCount(const QList<TrackedExpiry>& items, const QDateTime& asOf, qint64 thresholdDays,
    const ExpiryCalendar& calendar);

// Items rolled forward and sorted by days remaining, equal days in the given order.
QList<TrackedExpiry> prepared(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar);
std::optional<TrackedExpiry> next(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar);

} // namespace ExpiryList
} // namespace quorvel
