#pragma once

#include "core/settings/StatsMetric.h"

#include <optional>

namespace quorvel {

// The resource window's tabs, by their index in the tab bar. CPU and Memory list applications;
// GPU and Disk show the system-wide figure.
enum class ResourceManagementTab { cpu = 0, memory = 1, gpu = 2, disk = 3 };

namespace ResourceManagementTabs {

inline std::optional<ResourceManagementTab> fromIndex(int index)
{
    if (index < 0 || index > 3)
        return std::nullopt;
    return ResourceManagementTab(index);
}

// The tab a click on a metric opens; the metrics without a tab of their own open Memory.
inline ResourceManagementTab forMetric(StatsMetric metric)
{
    switch (metric) {
    case StatsMetric::cpu:
        return ResourceManagementTab::cpu;
    case StatsMetric::gpu:
        return ResourceManagementTab::gpu;
    case StatsMetric::disk:
        return ResourceManagementTab::disk;
    default:
        return ResourceManagementTab::memory;
    }
}

inline bool listsApplications(ResourceManagementTab tab)
{
    return tab == ResourceManagementTab::cpu || tab == ResourceManagementTab::memory;
}

} // namespace ResourceManagementTabs

} // namespace quorvel
