#pragma once

#include <QtGlobal>

#include <cstdint>

namespace quorvel {

// One year of the Chinese calendar, from its 正月初一 to the day before the next one.
struct LunarYearRecord {
    int year = 0; // the Gregorian year in which its 正月 begins
    qint64 newYearDay = 0; // Julian day number of 正月初一
    int leapMonth = 0; // the number of the month the leap month repeats; 0 when there is none
    std::uint16_t longMonths
        = 0; // bit i set: the year's month i (counted from 0, leap month included) has 30 days

    int monthCount() const { return leapMonth == 0 ? 12 : 13; }
    int monthLength(int index) const { return (longMonths >> index) & 1 ? 30 : 29; }

    bool operator==(const LunarYearRecord&) const = default;
};

} // namespace quorvel
