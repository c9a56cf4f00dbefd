#pragma once

#include "core/lunar/LunarDate.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel {

// One cell of the calendar's month grid: a civil day in China time with what is written under it.
struct CalendarDay {
    QDateTime date; // 00:00 of the day in China time
    int gregorianDay = 0; // 0 when the calendar gives none
    bool isCurrentMonth = false;
    bool isToday = false;
    LunarDate lunar;
    std::optional<QString> solarTerm;
    std::optional<QString> holiday;

    // The holiday, else the solar term, else the lunar month's name on its first day (never with
    // the leap mark), else the lunar day's name.
    QString subtitle() const;

    bool operator==(const CalendarDay&) const = default;
};

} // namespace quorvel
