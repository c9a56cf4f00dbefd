#pragma once

#include <QString>

namespace quorvel {

// The lunar date of a day with its Chinese names, as the calendar and the date label show it.
struct LunarDate {
    int month = 1;
    int day = 1;
    bool isLeapMonth = false;
    QString monthName; // "六月"; the leap mark is never part of it
    QString dayName;
    QString sexagenaryYear; // heavenly stem, then earthly branch
    QString zodiac;

    // "闰六月初一", "正月十五"
    QString monthDay() const;
    // "甲辰年 正月初一"
    QString full() const;

    bool operator==(const LunarDate&) const = default;
};

} // namespace quorvel
