#pragma once

#include <cstdint>
#include <optional>

namespace quorvel {

// Cumulative CPU ticks of the whole machine since start-up.
struct CPUTickReading {
    std::uint64_t busy = 0;
    std::uint64_t total = 0; // busy + idle

    // The busy share between two readings; nothing when the counters stood still or went back,
    // so a reset never shows as a negative or infinite load.
    static std::optional<double> busyFraction(const CPUTickReading& older, const CPUTickReading& newer);

    friend bool operator==(const CPUTickReading&, const CPUTickReading&) = default;
};

namespace NetByteDelta {
// Bytes per second between two cumulative counters; 0 for a counter that went back (reset or
// wrap) or for no elapsed time.
double rate(std::uint64_t oldBytes, std::uint64_t newBytes, double seconds);
} // namespace NetByteDelta

} // namespace quorvel
