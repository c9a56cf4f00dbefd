#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/ExpiryNotificationRequest.h"
#include "core/expiry/ExpiryReminder.h"

namespace quorvel {

// Reminders as notification requests, with their texts in the current language.
namespace ExpiryReminderRequests {

// Today, tomorrow or in n days, with the item's name as written.
QString body(const ExpiryReminder& reminder);
// Triggered on the fire date's day, hour and minute in the calendar's zone.
ExpiryNotificationRequest request(const ExpiryReminder& reminder, const ExpiryCalendar& calendar);
// Shown at once.
ExpiryNotificationRequest immediateRequest(const ExpiryReminder& reminder);

} // namespace ExpiryReminderRequests
} // namespace quorvel
