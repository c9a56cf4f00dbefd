/*
 * Builds snapshots from the machine readers. prime() stores the CPU and network counters, and each
 * sample() that covers those metrics compares new counters with the stored ones, then stores the
 * new ones for the next call. GPU, disk and battery values are kept between samples and refreshed
 * on a shared sample count, which prime() does not reset.
 */
#include "core/status/SystemStatsSampler.h"

namespace quorvel {

SystemStatsReaders SystemStatsReaders::unavailable()
{
    // The order must match the fields of SystemStatsReaders; the three fraction readers share a
    // type, so a swap would still compile. The constant uptime means no time ever elapses, so the
    // sampler computes no rates.
    return {
        [] { return std::optional<CPUTickReading>(); },
        [] { return std::optional<double>(); },
        [] { return std::optional<double>(); },
        [] { return std::optional<double>(); },
        [] { return std::optional<BatteryReading>(); },
        [] { return NetByteCounters {}; },
        [] { return 0.0; },
    };
}

SystemStatsSampler::SystemStatsSampler(SystemStatsReaders readers)
    : m_readers(std::move(readers))
{
}

void SystemStatsSampler::prime(const SystemStatsSamplingScope& scope)
{
    m_lastCPU = scope.includes(StatsMetric::cpu) ? m_readers.cpuTicks() : std::nullopt;
    if (scope.includes(StatsMetric::network)) {
        const NetByteCounters bytes = m_readers.netBytes();
        m_lastNet = NetBaseline { bytes, m_readers.uptime() };
    } else {
        m_lastNet.reset();
    }
}

SystemStatsSnapshot SystemStatsSampler::sample(const SystemStatsSamplingScope& scope)
{
    SystemStatsSnapshot snapshot;
    if (scope.includes(StatsMetric::memory))
        snapshot.memory = m_readers.memoryUsedFraction();
    // Returns before the counter readings, so their baselines stay as they were.
    if (scope.kind() == SystemStatsSamplingScope::Kind::memoryOnly) {
        ++m_sampleIndex;
        return snapshot;
    }

    if (scope.includes(StatsMetric::cpu)) {
        const std::optional<CPUTickReading> ticks = m_readers.cpuTicks();
        if (ticks && m_lastCPU)
            snapshot.cpu = CPUTickReading::busyFraction(*m_lastCPU, *ticks);
        // Stored even when the reading failed, so the next sample has no CPU value either.
        m_lastCPU = ticks;
    }

    // True at counts 0, 5, 10 and so on, so the first sample already reads the slow values. A
    // failed reading replaces the kept value and stays absent until the next due sample.
    const bool slowReadingDue = m_sampleIndex % slowReadingPeriod == 0;
    if (scope.includes(StatsMetric::gpu)) {
        if (slowReadingDue)
            m_lastGPU = m_readers.gpuUtilization();
        snapshot.gpu = m_lastGPU;
    }
    if (scope.includes(StatsMetric::disk)) {
        if (slowReadingDue)
            m_lastDisk = m_readers.diskUsedFraction();
        snapshot.disk = m_lastDisk;
    }
    if (scope.includes(StatsMetric::battery)) {
        if (slowReadingDue)
            m_lastBattery = m_readers.batteryState();
        if (m_lastBattery) {
            snapshot.battery = m_lastBattery->fraction;
            snapshot.batteryCharging = m_lastBattery->charging;
        }
    }

    if (scope.includes(StatsMetric::network)) {
        const double now = m_readers.uptime();
        const NetByteCounters bytes = m_readers.netBytes();
        // Without a baseline or elapsed time the rates keep the snapshot's defaults, which also
        // avoids dividing by zero.
        if (m_lastNet && now - m_lastNet->at > 0) {
            const double elapsed = now - m_lastNet->at;
            snapshot.downBytesPerSecond = NetByteDelta::rate(m_lastNet->bytes.rx, bytes.rx, elapsed);
            snapshot.upBytesPerSecond = NetByteDelta::rate(m_lastNet->bytes.tx, bytes.tx, elapsed);
        }
        m_lastNet = NetBaseline { bytes, now };
    }

    ++m_sampleIndex;
    return snapshot;
}

} // namespace quorvel
