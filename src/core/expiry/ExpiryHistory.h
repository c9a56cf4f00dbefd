#pragma once

#include "core/expiry/TrackedExpiry.h"

#include <optional>

namespace quorvel {

// What an item has cost since its start date.
namespace ExpiryHistory {

struct Cumulative {
    qint64 payments = 0;
    double total = 0;
    std::optional<QString> currency; // as stored on the item
    friend bool operator==(const Cumulative&, const Cumulative&) = default;
};

// The most payments counted; a start further back reads as this many.
inline constexpr qint64 maxPayments = 6000;

// Payment days from `start` up to and including asOf's day, each counted from `start` itself
// (a start on the 31st pays on 28 February and again on 31 March). One-time: 1 once started.
qint64 paymentsToDate(
    const QDateTime& start, ExpiryCycle cycle, const QDateTime& asOf, const ExpiryCalendar& calendar);

// Nothing without a start date or an amount, before the start, or with no payment yet.
std::optional<Cumulative> cumulative(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar);

} // namespace ExpiryHistory
} // namespace quorvel
