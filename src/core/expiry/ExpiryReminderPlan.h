#pragma once

#include "core/expiry/ExpiryReminder.h"
#include "core/expiry/TrackedExpiry.h"

#include <QList>

#include <array>
#include <optional>

namespace quorvel {

// Which reminders should be pending for the tracked items: one at 09:00 local time on each
// offset's day before the (rolled-forward) expiry day. Pure; the notification scheduler turns
// the result into requests and recognises its own by the identifier prefixes.
namespace ExpiryReminderPlan {

inline constexpr std::array<qint64, 4> offsets { 7, 3, 1, 0 };
inline constexpr std::array<qint64, 5> selectableOffsets { 0, 1, 3, 7, 30 };
inline constexpr int fireHour = 9;
inline constexpr qint64 maxOffset = 366;
inline const QString identifierPrefix = QStringLiteral("expiry-");
inline const QString catchUpIdentifierPrefix = QStringLiteral("expiry-catchup-");

// Descending, without repeats; out-of-range offsets dropped. Absent offsets: the default plan.
QList<qint64> effectiveOffsets(const TrackedExpiry& item);

// Reminders still ahead of asOf, by item in the given order and, per item, by ascending time.
QList<ExpiryReminder> reminders(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar);

// For an item just added: one immediate reminder when one of its reminder times has passed
// today or before (and it is not expired yet), fired at asOf.
std::optional<ExpiryReminder> catchUpReminder(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar);

// The item id inside a reminder identifier, planned or catch-up.
std::optional<QString> itemID(const QString& identifier);

// The form's chosen chips, keeping the item's custom offsets (those no chip offers); absent
// when the result is exactly the default plan.
std::optional<QList<qint64>> reconciledSelection(
    const QList<qint64>& chips, const std::optional<QList<qint64>>& previous);

} // namespace ExpiryReminderPlan
} // namespace quorvel
