#pragma once

#include "core/settings/StatsMetric.h"

#include <optional>

namespace quorvel::PanelDataFooterAccentPolicy {

// The footer's dot metrics, in drawing order; network and codex are never dots.
constexpr bool isResourceMetric(StatsMetric metric)
{
    return metric == StatsMetric::cpu || metric == StatsMetric::memory || metric == StatsMetric::gpu
        || metric == StatsMetric::disk || metric == StatsMetric::battery;
}

// A dot metric lights up in the accent colour only while the pointer is over it.
constexpr bool resourceMetricIsHighlighted(StatsMetric metric, std::optional<StatsMetric> hoveredMetric)
{
    return hoveredMetric && *hoveredMetric == metric && isResourceMetric(metric);
}

} // namespace quorvel::PanelDataFooterAccentPolicy
