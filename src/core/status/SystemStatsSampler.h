#pragma once

#include "core/status/SystemStatsReaders.h"
#include "core/status/SystemStatsSamplingScope.h"
#include "core/status/SystemStatsSnapshot.h"

namespace quorvel {

// Turns reader calls into snapshots: keeps the previous counters for the deltas, and re-reads
// the slow readers (GPU, disk, battery) only on every fifth sample. One sampler serves one run.
class SystemStatsSampler {
public:
    explicit SystemStatsSampler(SystemStatsReaders readers);

    // The baseline the first sample measures from.
    void prime(const SystemStatsSamplingScope& scope);
    SystemStatsSnapshot sample(const SystemStatsSamplingScope& scope);

    static constexpr unsigned slowReadingPeriod = 5;

private:
    struct NetBaseline {
        NetByteCounters bytes;
        double at = 0;
    };

    SystemStatsReaders m_readers;
    std::optional<CPUTickReading> m_lastCPU;
    std::optional<NetBaseline> m_lastNet;
    unsigned m_sampleIndex = 0;
    std::optional<double> m_lastGPU;
    std::optional<double> m_lastDisk;
    std::optional<BatteryReading> m_lastBattery;
};

} // namespace quorvel
