/*
 * Works out when each item's reminders are due and translates between items and reminder
 * identifiers. reminders and catchUpReminder both roll the item forward, take its effective
 * offsets and let fireTime place each one at the fire hour; the first keeps times still ahead, the
 * second looks for one already reached. itemID takes apart the identifiers these two build.
 * Nothing is stored between calls, and the current time comes in as asOf.
 */
#include "core/expiry/ExpiryReminderPlan.h"

#include <algorithm>
#include <functional>

namespace quorvel::ExpiryReminderPlan {
namespace {

// std::unique drops only neighbouring repeats, hence the sort first: 1, 7, 1, 3 becomes 7, 3, 1.
QList<qint64> descendingUnique(QList<qint64> values)
{
    std::sort(values.begin(), values.end(), std::greater<>());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// 09:00 on the day `offset` days before `expiryDay`.
std::optional<QDateTime> fireTime(QDate expiryDay, qint64 offset, const ExpiryCalendar& calendar)
{
    const QDate day = expiryDay.addDays(-offset);
    // addDays gives an invalid date when the expiry day is invalid or the result leaves QDate's
    // range.
    if (!day.isValid())
        return std::nullopt;
    return calendar.at(day, QTime(fireHour, 0));
}

bool isSignedDecimal(QStringView text)
{
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QList<qint64> effectiveOffsets(const TrackedExpiry& item)
{
    // Absent offsets mean the default plan, while a list that is present but empty means no
    // reminders at all.
    if (!item.reminderOffsets)
        return QList<qint64>(offsets.begin(), offsets.end());
    QList<qint64> inRange;
    for (const qint64 offset : *item.reminderOffsets) {
        if (offset >= 0 && offset <= maxOffset)
            inRange.append(offset);
    }
    return descendingUnique(std::move(inRange));
}

QList<ExpiryReminder> reminders(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    QList<ExpiryReminder> result;
    for (const TrackedExpiry& item : items) {
        if (item.isMuted())
            continue;
        const QDate expiryDay = calendar.day(item.rolledForward(asOf, calendar).expiryDate);
        if (!expiryDay.isValid())
            continue;
        for (const qint64 offset : effectiveOffsets(item)) {
            const std::optional<QDateTime> fire = fireTime(expiryDay, offset, calendar);
            // A time equal to asOf is left out here and accepted by catchUpReminder, so the two do
            // not overlap.
            if (!fire || *fire <= asOf)
                continue;
            result.append({ identifierPrefix + item.id + QLatin1Char('-') + QString::number(offset), *fire,
                item.name, offset });
        }
    }
    return result;
}

std::optional<ExpiryReminder> catchUpReminder(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    if (item.isMuted())
        return std::nullopt;
    const TrackedExpiry rolled = item.rolledForward(asOf, calendar);
    const qint64 daysLeft = rolled.daysRemaining(asOf, calendar);
    if (daysLeft < 0)
        return std::nullopt;
    // Before today's fire hour there is no catch-up, even when an earlier day's reminder was
    // missed. For an item expiring in 2 days and added at 10:00, the 7-day time has passed, so one
    // catch-up is returned with 2 days left.
    const std::optional<QDateTime> todaysFireTime = calendar.at(calendar.day(asOf), QTime(fireHour, 0));
    if (!todaysFireTime || *todaysFireTime > asOf)
        return std::nullopt;
    const QDate expiryDay = calendar.day(rolled.expiryDate);
    for (const qint64 offset : effectiveOffsets(item)) {
        const std::optional<QDateTime> fire = fireTime(expiryDay, offset, calendar);
        if (fire && *fire <= asOf)
            return ExpiryReminder { catchUpIdentifierPrefix + item.id, asOf, item.name, daysLeft };
    }
    return std::nullopt;
}

std::optional<QString> itemID(const QString& identifier)
{
    // Tested first, because a catch-up identifier also starts with the planned prefix.
    if (identifier.startsWith(catchUpIdentifierPrefix)) {
        const QString rest = identifier.sliced(catchUpIdentifierPrefix.size());
        return rest.isEmpty() ? std::nullopt : std::optional<QString>(rest);
    }
    if (!identifier.startsWith(identifierPrefix))
        return std::nullopt;
    const QStringView rest = QStringView(identifier).sliced(identifierPrefix.size());
    // The last dash separates the offset, since an item id may contain dashes: "expiry-a-b-7"
    // yields "a-b". A dash at 0 would mean an empty id.
    const qsizetype dash = rest.lastIndexOf(u'-');
    if (dash <= 0)
        return std::nullopt;
    const QStringView offset = rest.sliced(dash + 1);
    bool fits = false;
    (void)offset.toLongLong(&fits, 10);
    // isSignedDecimal checks the form and toLongLong the range, so digits too large for 64 bits
    // are refused.
    if (!isSignedDecimal(offset) || !fits)
        return std::nullopt;
    return rest.first(dash).toString();
}

std::optional<QList<qint64>> reconciledSelection(
    const QList<qint64>& chips, const std::optional<QList<qint64>>& previous)
{
    // Only offsets without a chip survive from the previous list. With 45 and 7 before and chip 3
    // chosen, the result is 45, 3; the 7 is gone because its chip was cleared.
    QList<qint64> custom;
    for (const qint64 offset : previous.value_or(QList<qint64>())) {
        if (std::find(selectableOffsets.begin(), selectableOffsets.end(), offset) == selectableOffsets.end())
            custom.append(offset);
    }
    const QList<qint64> chosen = descendingUnique(chips + custom);
    if (custom.isEmpty() && chosen == descendingUnique(QList<qint64>(offsets.begin(), offsets.end())))
        return std::nullopt;
    return chosen;
}

} // namespace quorvel::ExpiryReminderPlan
