#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <optional>

namespace quorvel {

// The Gregorian calendar in one time zone: what the expiry tracker counts days, steps cycles and
// places reminders with. The application passes the user's current zone; tests pass a fixed one.
class ExpiryCalendar {
public:
    explicit ExpiryCalendar(QTimeZone zone);
    // The zone the system runs in (TZ or the machine's setting), read anew on every call.
    static ExpiryCalendar current();

    const QTimeZone& timeZone() const { return m_zone; }

    // The calendar day an instant falls on in this zone.
    QDate day(const QDateTime& instant) const;
    // The first instant of a day; later than midnight on a day whose midnight does not exist.
    QDateTime startOfDay(QDate day) const;
    QDateTime startOfDay(const QDateTime& instant) const { return startOfDay(day(instant)); }
    // Whole days from the day of `from` to the day of `to`; daylight-saving changes never matter.
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;

    // True for instants whose UTC date lies in years 1 to 9999, the span the stored form's
    // four-digit year can hold. Every instant this calendar makes lies in it.
    static bool isStorable(const QDateTime& instant);

    // The instant with that wall-clock time on that day. A time that the day skips (a
    // daylight-saving gap) gives the first time after the gap; a repeated time the first of the two.
    // Nothing when the instant would not be storable.
    std::optional<QDateTime> at(QDate day, QTime time) const;

    // The instant moved by whole months on the wall clock of this zone: the day of the month
    // stays, or becomes the last day of a shorter month; the time of day stays.
    std::optional<QDateTime> adding(const QDateTime& instant, int months) const;

    // Year, month and day as written, where a day beyond the month's end runs on into the next
    // month (31 April is 1 May), at the given hour. Nothing outside the calendar's range.
    std::optional<QDateTime> lenientDate(int year, int month, int day, int hour) const;

private:
    QTimeZone m_zone;
};

} // namespace quorvel
