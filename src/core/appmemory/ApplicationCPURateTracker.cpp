/*
 * Turns cumulative CPU times into percentages by comparing each record with the baseline kept from
 * the previous call.
 */
#include "core/appmemory/ApplicationCPURateTracker.h"

namespace quorvel {

QHash<QString, double> ApplicationCPURateTracker::update(
    const QList<ApplicationMemoryRecord>& records, const QDateTime& now)
{
    QHash<QString, double> rates;
    QHash<QString, Baseline> next;
    for (const ApplicationMemoryRecord& record : records) {
        if (!record.cpuTimeNanos)
            continue;
        next.insert(record.bundlePath, { *record.cpuTimeNanos, now });
        const auto previous = m_previous.constFind(record.bundlePath);
        if (previous == m_previous.constEnd())
            continue;
        const double seconds = double(previous->at.msecsTo(now)) / 1000.0;
        // The counters are unsigned, so a lower one would wrap when subtracted. An extra 3e9 ns
        // over 2 s gives 3 / 2 * 100 = 150.
        if (seconds > 0.2 && *record.cpuTimeNanos >= previous->cpuNanos)
            rates.insert(
                record.bundlePath, double(*record.cpuTimeNanos - previous->cpuNanos) / 1e9 / seconds * 100.0);
    }
    // Replacing the whole map also drops applications missing from this sample.
    m_previous = std::move(next);
    return rates;
}

} // namespace quorvel
