#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"

#include <QDateTime>
#include <QHash>

namespace quorvel {

// CPU percent per application from two successive samples; 100 is one fully used core.
class ApplicationCPURateTracker {
public:
    // Rates of the applications with a usable earlier sample (more than 0.2 s before and not
    // more CPU time than now); every sample with a CPU time becomes the next baseline.
    QHash<QString, double> update(const QList<ApplicationMemoryRecord>& records, const QDateTime& now);

private:
    struct Baseline {
        std::uint64_t cpuNanos = 0;
        QDateTime at;
    };
    QHash<QString, Baseline> m_previous;
};

} // namespace quorvel
