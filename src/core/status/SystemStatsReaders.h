#pragma once

#include "core/status/CPUTickReading.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel {

struct BatteryReading {
    double fraction = 0; // 0…1
    bool charging = false;
    friend bool operator==(const BatteryReading&, const BatteryReading&) = default;
};

struct NetByteCounters {
    std::uint64_t rx = 0;
    std::uint64_t tx = 0;
    friend bool operator==(const NetByteCounters&, const NetByteCounters&) = default;
};

// The machine readers the sampler runs on, as functions so that tests substitute them. The
// platform layer binds the live ones; every reader runs on the sampling thread only.
struct SystemStatsReaders {
    std::function<std::optional<CPUTickReading>()> cpuTicks;
    std::function<std::optional<double>()> memoryUsedFraction;
    std::function<std::optional<double>()> gpuUtilization;
    std::function<std::optional<double>()> diskUsedFraction;
    std::function<std::optional<BatteryReading>()> batteryState;
    std::function<NetByteCounters()> netBytes; // (0, 0) when unreadable
    std::function<double()> uptime; // seconds since the machine started

    // Readers that read nothing: every value absent, counters 0.
    static SystemStatsReaders unavailable();
};

} // namespace quorvel
