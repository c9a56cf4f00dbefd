#pragma once

#include <QTimeZone>

namespace quorvel {

// The time in which every lunar, solar-term and holiday day is counted: UTC+8 all year and in
// every year. Almanacs, and the months of this calendar, ignore the summer time China kept in the
// 1940s and from 1986 to 1991; a zone that applies it would show a term that begins after 23:00
// on the next day.
class ChinaTime {
public:
    static constexpr int offsetSeconds = 8 * 3600;
    static const QTimeZone& zone();
};

} // namespace quorvel
