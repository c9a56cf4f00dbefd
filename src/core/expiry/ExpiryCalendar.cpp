#include "core/expiry/ExpiryCalendar.h"

namespace quorvel {
namespace {

// The stored form writes four-digit years; a day a little outside them may still hold a storable
// instant in a zone far from UTC, which isStorable then settles.
constexpr int earliestYear = -1; // QDate has no year 0
constexpr int latestYear = 10000;
constexpr int earliestStorableYear = 1;
constexpr int latestStorableYear = 9999;

bool inRange(QDate day)
{
    return day.isValid() && day.year() >= earliestYear && day.year() <= latestYear;
}

std::optional<QDateTime> storable(const QDateTime& instant)
{
    return ExpiryCalendar::isStorable(instant) ? std::optional(instant) : std::nullopt;
}

} // namespace

ExpiryCalendar::ExpiryCalendar(QTimeZone zone)
    : m_zone(zone.isValid() ? std::move(zone) : QTimeZone::utc())
{
}

ExpiryCalendar ExpiryCalendar::current()
{
    return ExpiryCalendar(QTimeZone::systemTimeZone());
}

bool ExpiryCalendar::isStorable(const QDateTime& instant)
{
    if (!instant.isValid())
        return false;
    const int year = instant.toUTC().date().year();
    return year >= earliestStorableYear && year <= latestStorableYear;
}

QDate ExpiryCalendar::day(const QDateTime& instant) const
{
    return instant.toTimeZone(m_zone).date();
}

QDateTime ExpiryCalendar::startOfDay(QDate day) const
{
    return day.startOfDay(m_zone);
}

qint64 ExpiryCalendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    const QDate first = day(from);
    const QDate last = day(to);
    if (!first.isValid() || !last.isValid())
        return 0;
    return first.daysTo(last);
}

std::optional<QDateTime> ExpiryCalendar::at(QDate day, QTime time) const
{
    if (!inRange(day) || !time.isValid())
        return std::nullopt;
    // Wall-clock times are compared as if they were UTC. The zone's offsets a day either side
    // cover every change that can happen on the day; of the instants showing the wanted time
    // (two when the clocks go back) the first is taken.
    const QDateTime wantedWallClock(day, time, QTimeZone::utc());
    std::optional<QDateTime> earliest;
    for (const int shift : { -86400, 0, 86400 }) {
        const int offset = m_zone.offsetFromUtc(wantedWallClock.addSecs(shift));
        const QDateTime candidate = wantedWallClock.addSecs(-offset);
        if (m_zone.offsetFromUtc(candidate) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    if (earliest)
        return storable(earliest->toTimeZone(m_zone));
    // The wall-clock time falls into a gap: the first existing time after it is the moment the
    // clocks jumped.
    QDateTime from = wantedWallClock.addDays(-2);
    for (int transitions = 0; transitions < 8; ++transitions) {
        const QTimeZone::OffsetData next = m_zone.nextTransition(from);
        if (!next.atUtc.isValid() || next.atUtc <= from)
            break;
        if (next.atUtc.addSecs(next.offsetFromUtc) >= wantedWallClock)
            return storable(next.atUtc.toTimeZone(m_zone));
        from = next.atUtc;
    }
    return std::nullopt;
}

std::optional<QDateTime> ExpiryCalendar::adding(const QDateTime& instant, int months) const
{
    if (!instant.isValid())
        return std::nullopt;
    const QDateTime local = instant.toTimeZone(m_zone);
    const QDate moved = local.date().addMonths(months);
    return at(moved, local.time());
}

std::optional<QDateTime> ExpiryCalendar::lenientDate(int year, int month, int day, int hour) const
{
    const QDate first(year, month, 1);
    if (!inRange(first) || day < 1)
        return std::nullopt;
    return at(first.addDays(day - 1), QTime(hour, 0));
}

} // namespace quorvel
