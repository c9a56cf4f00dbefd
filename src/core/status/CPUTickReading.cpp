/*
 * Turns pairs of cumulative counters into a load share and a byte rate.
 */
#include "core/status/CPUTickReading.h"

namespace quorvel {

std::optional<double> CPUTickReading::busyFraction(const CPUTickReading& older, const CPUTickReading& newer)
{
    // The counters are unsigned: a difference below zero would wrap to a huge number, and an equal
    // total would divide by zero.
    if (newer.total <= older.total || newer.busy < older.busy)
        return std::nullopt;
    return double(newer.busy - older.busy) / double(newer.total - older.total);
}

double NetByteDelta::rate(std::uint64_t oldBytes, std::uint64_t newBytes, double seconds)
{
    // Written as a negation so that NaN is caught too.
    if (!(seconds > 0) || newBytes < oldBytes)
        return 0;
    return double(newBytes - oldBytes) / seconds;
}

} // namespace quorvel
