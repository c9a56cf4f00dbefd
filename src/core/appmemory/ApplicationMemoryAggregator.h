#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"

namespace quorvel::ApplicationMemoryAggregator {

// Sums every process into the application it belongs to: the one the reader attributed it to,
// else the listed application whose bundle holds its executable (the innermost one). Only regular
// applications other than the program itself are listed; the largest footprint comes first.
QList<ApplicationMemoryRecord> aggregate(const QList<ApplicationMemoryCandidate>& candidates,
    const QList<ApplicationProcessFootprint>& processes, const QString& selfBundleIdentifier);

// The path standardized ("." and ".." resolved, repeated slashes folded), without a trailing
// slash; "/" stays "/".
QString normalizedBundlePath(const QString& path);

} // namespace quorvel::ApplicationMemoryAggregator
