#pragma once

#include "core/lunar/LunarYearRecord.h"

#include <vector>

namespace quorvel {

// The Chinese calendar computed from the sky by the rules almanacs follow: a month begins on the
// day of the new moon; the month that holds the winter solstice is 十一月; when thirteen months
// begin from one 十一月 to the next, the first of them that holds no principal solar term (中气,
// the sun at a multiple of 30°) is the leap month and repeats the number of the month before it.
// Days are counted in China time (UTC+8), before 1929 in Beijing local time.
namespace AstronomicalCalendar {

struct Month {
    qint64 firstDay = 0; // Julian day number
    int number = 0;
    bool isLeap = false;
};

// An instant that decides a day: a new moon, or a principal term, with the day it falls on.
struct DecidingInstant {
    double julianDate = 0; // universal time
    qint64 day = 0; // Julian day number of the day it falls on in the calendar's time
    double minutesFromMidnight = 0; // to the nearer midnight of that day
    bool isNewMoon = false;
};

// The months that begin from the 十一月 before `firstYear`'s 正月 up to and including the 正月
// after `lastYear`'s, in order. Takes some 0.2 ms a year.
std::vector<Month> months(int firstYear, int lastYear);

// The years `firstYear` to `lastYear` (Gregorian years in which their 正月 begins).
std::vector<LunarYearRecord> years(int firstYear, int lastYear);

// The new moons and principal terms of the same span that fall within `minutes` of midnight.
std::vector<DecidingInstant> instantsNearMidnight(int firstYear, int lastYear, double minutes);

} // namespace AstronomicalCalendar

} // namespace quorvel
