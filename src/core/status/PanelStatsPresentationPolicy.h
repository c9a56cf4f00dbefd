#pragma once

#include "core/status/SystemStatsSnapshot.h"

#include <QtGlobal>

#include <optional>

namespace quorvel {

// What the panel's footer shows the moment the panel opens: the last sample taken for it when
// that is fresh enough to pass for current, else nothing (the footer then waits for a sample).
namespace PanelStatsPresentationPolicy {

inline constexpr quint64 maximumAgeNanoseconds = 30'000'000'000ULL;

// `sampledAt` and `now` read the same monotonic clock, in nanoseconds. A sample stamped after
// `now` is no sample of this moment either.
inline std::optional<SystemStatsSnapshot> cachedSnapshot(
    const std::optional<SystemStatsSnapshot>& snapshot, std::optional<quint64> sampledAt, quint64 now)
{
    if (!snapshot || !sampledAt || *sampledAt > now || now - *sampledAt > maximumAgeNanoseconds)
        return std::nullopt;
    return snapshot;
}

} // namespace PanelStatsPresentationPolicy

} // namespace quorvel
