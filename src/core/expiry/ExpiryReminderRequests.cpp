/*
 * Builds the notification texts from a reminder and adds the trigger. request starts from
 * immediateRequest and fills in the trigger, so planned and immediate notifications share the same
 * title and body.
 */
#include "core/expiry/ExpiryReminderRequests.h"

#include "core/l10n/L10n.h"

namespace quorvel::ExpiryReminderRequests {

QString body(const ExpiryReminder& reminder)
{
    switch (reminder.daysBefore) {
    case 0:
        return L10n::tr(L10nKey::expiryReminderTodayFormat, reminder.itemName);
    case 1:
        return L10n::tr(L10nKey::expiryReminderTomorrowFormat, reminder.itemName);
    default:
        return L10n::tr(L10nKey::expiryReminderDaysFormat, reminder.itemName, reminder.daysBefore);
    }
}

ExpiryNotificationRequest immediateRequest(const ExpiryReminder& reminder)
{
    return ExpiryNotificationRequest { reminder.id, L10n::tr(L10nKey::expiryReminderTitle), body(reminder),
        std::nullopt };
}

ExpiryNotificationRequest request(const ExpiryReminder& reminder, const ExpiryCalendar& calendar)
{
    ExpiryNotificationRequest result = immediateRequest(reminder);
    // Converted to the calendar's zone before the hour is read: a fire date of 01:00 UTC gives
    // hour 9 in a zone at UTC+8.
    const QTime time = reminder.fireDate.toTimeZone(calendar.timeZone()).time();
    result.trigger
        = ExpiryNotificationRequest::Trigger { calendar.day(reminder.fireDate), time.hour(), time.minute() };
    return result;
}

} // namespace quorvel::ExpiryReminderRequests
