/*
 * Chooses what the sampler should read from which surfaces are visible, or nothing when no surface
 * needs values. The panel outranks the tile, and the tile outranks the resource window.
 */
#include "core/status/SystemStatsScopePolicy.h"

namespace quorvel::SystemStatsScopePolicy {

QList<StatsMetric> tileMetrics(const QStringList& storedNames)
{
    QList<StatsMetric> metrics;
    for (const QString& name : storedNames) {
        // Unknown names are dropped; order and duplicates are kept.
        if (const std::optional<StatsMetric> metric = fromStoredName<StatsMetric>(name))
            metrics.append(*metric);
    }
    return metrics;
}

std::optional<SystemStatsSamplingScope> scope(const Surfaces& surfaces)
{
    if (!surfaces.hardwareMonitorEnabled)
        return std::nullopt;
    if (surfaces.panelVisible)
        return SystemStatsSamplingScope::full();
    if (surfaces.tileShown) {
        QList<StatsMetric> metrics;
        for (StatsMetric metric : surfaces.tileMetrics) {
            // Repeated metrics are listed once, at their first position, so equal selections
            // compare equal.
            if (!metrics.contains(metric))
                metrics.append(metric);
        }
        // The resource window needs memory even when the tile does not show it.
        if (surfaces.resourceWindowVisible && !metrics.contains(StatsMetric::memory))
            metrics.append(StatsMetric::memory);
        return SystemStatsSamplingScope::selected(metrics);
    }
    if (surfaces.resourceWindowVisible)
        return SystemStatsSamplingScope::memoryOnly();
    return std::nullopt;
}

} // namespace quorvel::SystemStatsScopePolicy
