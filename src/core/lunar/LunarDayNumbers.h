#pragma once

namespace quorvel {

// One day of the Chinese calendar as numbers. The year counts 1–60 within the sexagenary cycle
// (1 = 甲子); a leap month carries the number of the month it repeats.
struct LunarDayNumbers {
    int cyclicYear = 1;
    int month = 1;
    int day = 1;
    bool isLeapMonth = false;

    bool operator==(const LunarDayNumbers&) const = default;
};

} // namespace quorvel
