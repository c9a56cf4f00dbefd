#pragma once

#include "core/status/SystemStatsReaders.h"

#include <QString>

namespace quorvel::LiveSystemStatsReaders {

// The machine's own readers: the kernel's text counters under `root`, statvfs of the root
// volume and the boot-time clock, which keeps counting through suspend.
SystemStatsReaders make(const QString& root = QStringLiteral("/"));

// (blocks − blocks available to the user) ÷ blocks; nothing for no blocks or odd counts.
std::optional<double> diskUsedFraction(const QString& mountPoint);
double bootTimeSeconds();

} // namespace quorvel::LiveSystemStatsReaders
