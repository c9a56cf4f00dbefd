/*
 * Decides whether a run reads a metric: full takes every one, memoryOnly just memory, selected
 * those in its list.
 */
#include "core/status/SystemStatsSamplingScope.h"

namespace quorvel {

bool SystemStatsSamplingScope::includes(StatsMetric metric) const
{
    switch (m_kind) {
    case Kind::full:
        return true;
    case Kind::memoryOnly:
        return metric == StatsMetric::memory;
    case Kind::selected:
        return m_metrics.contains(metric);
    }
    return false;
}

} // namespace quorvel
