/*
 * Builds the callbacks that sample the machine: those for the kernel's counters share one reader
 * object, those for disk and boot time ask the system at each call.
 */
#include "platform/proc/LiveSystemStatsReaders.h"

#include "core/status/LinuxMachineReaders.h"

#include <QFile>

#include <sys/statvfs.h>
#include <time.h>

namespace quorvel::LiveSystemStatsReaders {

std::optional<double> diskUsedFraction(const QString& mountPoint)
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &info) != 0)
        return std::nullopt;
    // The counts are unsigned: more available than total would wrap around in the subtraction
    // below.
    if (info.f_blocks == 0 || info.f_bavail > info.f_blocks)
        return std::nullopt;
    // 1000 blocks with 250 available give 0.75.
    return double(info.f_blocks - info.f_bavail) / double(info.f_blocks);
}

double bootTimeSeconds()
{
    timespec now {};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

SystemStatsReaders make(const QString& root)
{
    const auto machine = std::make_shared<LinuxMachineReaders>(root);
    // Matched by position, so the order must follow the fields of SystemStatsReaders; each capture
    // of `machine` keeps the shared reader alive.
    return {
        [machine] { return machine->cpuTicks(); },
        [machine] { return machine->memoryUsedFraction(); },
        [machine] { return machine->gpuUtilization(); },
        [root] { return diskUsedFraction(root); },
        [machine] { return machine->batteryState(); },
        [machine] { return machine->netBytes(); },
        [] { return bootTimeSeconds(); },
    };
}

} // namespace quorvel::LiveSystemStatsReaders
