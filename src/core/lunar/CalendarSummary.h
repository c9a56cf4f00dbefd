#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

// The calendar window's two lines about the selected day, in fixed Chinese whatever the language:
// its lunar date with the zodiac, solar term and holiday, then the next term and the next holiday.
class CalendarSummary {
public:
    CalendarSummary() = delete;

    static QString text(const QDateTime& selectedDay);
    // "2025年3月"
    static QString monthTitle(int year, int month);

private:
    // "2月3日", read in China time.
    static QString monthDay(const QDateTime& instant);
};

} // namespace quorvel
