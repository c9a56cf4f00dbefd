#pragma once

#include "core/status/SystemStatsSamplingScope.h"

#include <QStringList>

#include <optional>

namespace quorvel {

// Which statistics to sample given what is on screen: nothing is sampled while nothing shows it.
namespace SystemStatsScopePolicy {

struct Surfaces {
    bool hardwareMonitorEnabled = true;
    bool tileShown = false;
    QList<StatsMetric> tileMetrics;
    bool panelVisible = false;
    bool resourceWindowVisible = false;
};

// The stored tile metric names as metrics: unknown names skipped, order and repeats kept.
QList<StatsMetric> tileMetrics(const QStringList& storedNames);

// Nothing: stop sampling. The panel wants every metric; the tile its own metrics once each,
// plus memory for an open resource window; the resource window alone only memory.
std::optional<SystemStatsSamplingScope> scope(const Surfaces& surfaces);

} // namespace SystemStatsScopePolicy

} // namespace quorvel
