#pragma once

#include "core/actions/EnumCases.h"

#include <array>

namespace quorvel {

// A statistic the menu-bar tile can show; stored by case name, listed in this order.
enum class StatsMetric { cpu, memory, gpu, disk, battery, network, codex };

template <> struct EnumCases<StatsMetric> {
    static constexpr std::array<EnumCase<StatsMetric>, 7> cases { {
        { StatsMetric::cpu, "cpu" },
        { StatsMetric::memory, "memory" },
        { StatsMetric::gpu, "gpu" },
        { StatsMetric::disk, "disk" },
        { StatsMetric::battery, "battery" },
        { StatsMetric::network, "network" },
        { StatsMetric::codex, "codex" },
    } };
};

} // namespace quorvel
