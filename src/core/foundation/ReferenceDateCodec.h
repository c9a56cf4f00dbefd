#pragma once

#include <QDateTime>

#include <optional>

namespace quorvel {

// Dates as the stores keep them: seconds since the first instant of 2001 (UTC), with a fraction.
// Milliseconds survive a round trip; anything finer is rounded to the nearest millisecond.
class ReferenceDateCodec {
public:
    // Far beyond any real date, and small enough that the milliseconds fit 64 bits.
    static constexpr double largestSeconds = 1.0e12;

    static const QDateTime& referenceDate();
    // An invalid date counts as the reference date itself.
    static double toSeconds(const QDateTime& date);
    // Nothing for a number that is not finite or lies beyond ±largestSeconds.
    static std::optional<QDateTime> fromSeconds(double seconds);
};

} // namespace quorvel
