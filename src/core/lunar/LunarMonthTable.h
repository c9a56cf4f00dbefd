#pragma once

#include "lunar/LunarDayNumbers.h"

#include <QDate>

#include <optional>
#include <vector>

namespace quorvel {

class ChineseCalendarReader;

// The lunar months that overlap one Gregorian year. Reading ICU's Chinese calendar is slow, so the
// table reads it only where months begin and answers every day of the year by lookup.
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
    void correctMonthStarts(qint64 yearStart, qint64 yearEnd);

    std::vector<Month> m_months;
    qint64 m_endDay = 0; // the first day after the last month
};

} // namespace quorvel
