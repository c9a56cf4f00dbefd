#pragma once

#include "core/lunar/LunarDayNumbers.h"

#include <QDate>

#include <unicode/calendar.h>

#include <memory>
#include <optional>

namespace quorvel {

// ICU's Chinese calendar, read one civil day at a time. One reading costs about a tenth of a
// millisecond, so callers keep what they read. Not to be shared between threads.
class ChineseCalendarReader {
public:
    ChineseCalendarReader();

    // Nothing when ICU offers no Chinese calendar or refuses the day.
    std::optional<LunarDayNumbers> numbersOn(QDate civilDay);

private:
    std::unique_ptr<icu::Calendar> m_calendar;
};

} // namespace quorvel
