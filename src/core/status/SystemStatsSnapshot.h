#pragma once

#include <optional>

namespace quorvel {

// One sample of the machine. An absent value was not sampled or could not be read; the two
// rates are never absent and read 0 when not sampled.
struct SystemStatsSnapshot {
    std::optional<double> cpu; // busy share of CPU time over the last interval, 0…1
    std::optional<double> memory; // share of physical memory in use
    std::optional<double> gpu; // accelerator utilisation, its percentage ÷ 100
    std::optional<double> disk; // share of the root volume's blocks not available to the user
    std::optional<double> battery; // internal battery charge, 0…1
    std::optional<bool> batteryCharging; // absent exactly when battery is absent
    double downBytesPerSecond = 0;
    double upBytesPerSecond = 0;
    std::optional<double> codexFiveHourPercent; // reserved; nothing fills it
    // The coding-agent tool's weekly quota still available as a fraction 0…1, filled by the
    // shell from the latest quota signal, never by the sampler.
    std::optional<double> codexWeekPercent;

    friend bool operator==(const SystemStatsSnapshot&, const SystemStatsSnapshot&) = default;
};

} // namespace quorvel
