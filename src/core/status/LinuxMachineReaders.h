#pragma once

#include "core/status/SystemStatsReaders.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorvel {

// The Linux kernel's text counters under a root folder ("/" on the machine, a fixture tree in
// tests): /proc/stat, /proc/meminfo, /proc/net/dev, /sys/class/power_supply and amdgpu's
// gpu_busy_percent under /sys/class/drm. Missing or odd files read as absent values.
class LinuxMachineReaders {
public:
    explicit LinuxMachineReaders(QString root = QStringLiteral("/"));

    std::optional<CPUTickReading> cpuTicks() const;
    std::optional<double> memoryUsedFraction() const;
    std::optional<double> gpuUtilization() const;
    std::optional<BatteryReading> batteryState() const;
    NetByteCounters netBytes() const;

    // The text forms, exposed for tests and benchmarks.
    // Busy is user + nice + system + irq + softirq + steal; total adds idle and iowait.
    static std::optional<CPUTickReading> parseCPUTicks(QByteArrayView procStat);
    // (MemTotal − MemAvailable) ÷ MemTotal.
    static std::optional<double> parseMemoryUsedFraction(QByteArrayView procMeminfo);
    static NetByteCounters parseNetBytes(QByteArrayView procNetDev);
    // Physical (en*, eth*, wl*, ww*) and VPN (tun*, wg*, ppp*) interfaces count; loopback,
    // bridges, veth pairs and container interfaces do not, so traffic is not counted twice.
    static bool isCountedInterface(QByteArrayView name);

private:
    QString m_root;
};

} // namespace quorvel
