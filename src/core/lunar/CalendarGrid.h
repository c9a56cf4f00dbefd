#pragma once

#include "core/lunar/CalendarDay.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace quorvel {

// The calendar window's month as six weeks starting on Monday, every day taken in China time
// whatever the user's own zone. Pure; any thread.
class CalendarGrid {
public:
    CalendarGrid() = delete;

    static constexpr int cellCount = 42;

    // "Asia/Shanghai".
    static const QTimeZone& timeZone();

    // The 42 days around the first of `month` (1–12) of `year`, row by row; `today` is the instant
    // that counts as now. Empty when the month cannot be formed.
    static QList<CalendarDay> make(int year, int month, const QDateTime& today);

    // 00:00 in China time of the day the instant falls on there.
    static QDateTime startOfDay(const QDateTime& instant);
};

} // namespace quorvel
