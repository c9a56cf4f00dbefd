#pragma once

#include "core/lunar/LunarDate.h"
#include "core/lunar/LunarDayNumbers.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace quorvel {

// The lunar date of a day, in China time unless told otherwise. Every function may be called from
// any thread.
class ChineseLunar {
public:
    // China time (ChinaTime), in which all calendar work is done.
    static const QTimeZone& timeZone();

    // The lunar date of the instant's day in `timeZone`. Nothing for an invalid instant or zone, or
    // for a day outside the years the Chinese calendar is read for.
    static std::optional<LunarDate> date(const QDateTime& instant, const QTimeZone& timeZone);

    // The lunar date with these numbers and their Chinese names.
    static LunarDate date(const LunarDayNumbers& numbers);

    // The Chinese calendar's numbers of a civil day; a year's days are read once and then kept.
    static std::optional<LunarDayNumbers> numbersOn(QDate civilDay);

    // The ISO-8601 week of the instant's day in China time; nothing for an invalid instant.
    static std::optional<int> isoWeek(const QDateTime& instant);
};

} // namespace quorvel
