/*
 * Builds the Berlin calendar, Berlin times and minimal items that the expiry tests share.
 */
#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/TrackedExpiry.h"

#include <QDateTime>
#include <QTimeZone>

namespace quorvel::expirytest {

inline ExpiryCalendar berlin()
{
    return ExpiryCalendar(QTimeZone("Europe/Berlin"));
}

inline QDateTime berlinTime(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

// Leaves the optional fields unset, so a test sets just those it is about. The name follows from
// the id, and the category is always membership.
inline TrackedExpiry item(const QString& id, ExpiryCycle cycle, const QDateTime& expiry)
{
    TrackedExpiry tracked;
    tracked.id = id;
    tracked.name = QStringLiteral("Item ") + id;
    tracked.category = ExpiryCategory::membership;
    tracked.cycle = cycle;
    tracked.expiryDate = expiry;
    return tracked;
}

} // namespace quorvel::expirytest
