#pragma once

#include "core/lunar/LunarDayNumbers.h"

#include <QDate>

#include <optional>
#include <vector>

namespace quorvel {

class ChineseCalendarReader;

// The lunar months that overlap one Gregorian year, answering every day of the year by lookup.
// From 1901 to 2100 they come from the calendar computed from the sky (LunarYearTable); before
// and after, from ICU's Chinese calendar, whose approximate astronomy misplaces some leap months
// and month starts. Reading ICU is slow, so the table reads it only where months begin.
class LunarMonthTable {
public:
    // The Gregorian years a table can be built for: every four-digit year. Far beyond them ICU
    // stops answering, and before that its answers no longer mean anything to a calendar reader.
    static constexpr int firstYear = 1;
    static constexpr int lastYear = 9999;

    // Nothing outside the years above or when the Chinese calendar cannot be read.
    static std::optional<LunarMonthTable> build(int gregorianYear);

    // Nothing for a day outside the months of the table.
    std::optional<LunarDayNumbers> numbersOn(QDate civilDay) const;

private:
    struct Month {
        qint64 firstDay = 0; // Julian day number
        LunarDayNumbers numbers; // of the first day
    };

    static std::optional<Month> monthAfter(ChineseCalendarReader& calendar, qint64 monthStart);
    static LunarMonthTable fromYearTable(int gregorianYear);

    std::vector<Month> m_months;
    qint64 m_endDay = 0; // the first day after the last month
};

} // namespace quorvel
