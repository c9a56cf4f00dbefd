/*
 * Checks the readers of processor, memory, network, graphics and battery figures on Linux. Most
 * tests use folders of recorded files or literal text, which gives exact numbers; the last one
 * reads the running machine and can check no more than ranges. Throughout, text that is missing or
 * makes no sense has to give an empty reading, or zero counters for the network, and not an error.
 */
#include "core/status/LinuxMachineReaders.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {
QString fixture(const char* machine)
{
    // QUORVEL_TEST_DATA has to be a string literal, since it is joined to "/status/" when
    // compiling.
    return QStringLiteral(QUORVEL_TEST_DATA "/status/") + QLatin1StringView(machine);
}
} // namespace

TEST(LinuxMachineReaders, ReadsEachMachineShape)
{
    // The network counters are not optional: a machine without usable figures has zeros there,
    // where the other readings are empty.
    struct Case {
        const char* machine;
        std::optional<CPUTickReading> ticks;
        std::optional<double> memory;
        NetByteCounters net;
        std::optional<double> gpu;
        std::optional<BatteryReading> battery;
    };
    // For the laptop, busy adds up to 6055 and the total to 22825. Its network pair sums three
    // figures on each side, 1009000 and 204000.
    const Case cases[] = {
        // busy = user + nice + system + irq + softirq + steal; total adds idle and iowait.
        { "laptop",
            CPUTickReading { 4705 + 150 + 1120 + 30 + 45 + 5, 4705 + 150 + 1120 + 30 + 45 + 5 + 16250 + 520 },
            0.625, { 1000000 + 5000 + 4000, 200000 + 3000 + 1000 }, 0.37, BatteryReading { 0.8, true } },
        // Files without a final line feed; a kernel line with only four counters; no battery.
        { "desktop", CPUTickReading { 200, 1000 }, 0.75, { 300, 700 }, std::nullopt, std::nullopt },
        { "odd", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt },
        { "energy", CPUTickReading { 1 + 2 + 3 + 6 + 7 + 8, 1 + 2 + 3 + 6 + 7 + 8 + 4 + 5 }, 0.75, {},
            std::nullopt, BatteryReading { 0.5, false } },
        { "missing", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        const LinuxMachineReaders readers(fixture(c.machine));
        EXPECT_EQ(readers.cpuTicks(), c.ticks) << c.machine;
        EXPECT_EQ(readers.memoryUsedFraction(), c.memory) << c.machine;
        EXPECT_EQ(readers.netBytes(), c.net) << c.machine;
        EXPECT_EQ(readers.gpuUtilization(), c.gpu) << c.machine;
        EXPECT_EQ(readers.batteryState(), c.battery) << c.machine;
    }
}

TEST(LinuxMachineReaders, CountsPhysicalAndVPNInterfacesOnly)
{
    // Interfaces are judged by name alone. Wired, wireless, mobile and tunnel names count;
    // loopback, container and bridge names and the empty name do not.
    for (const char* name : { "eth0", "enp3s0", "wlp2s0", "wlan0", "wwan0", "tun0", "wg0", "ppp0" })
        EXPECT_TRUE(LinuxMachineReaders::isCountedInterface(name)) << name;
    for (const char* name : { "lo", "docker0", "veth12ab", "br-1f2e", "virbr0", "" })
        EXPECT_FALSE(LinuxMachineReaders::isCountedInterface(name)) << name;
}

TEST(LinuxMachineReaders, OddTextNeverFails)
{
    // Three processor counters are too few, as four are the least accepted, and the long number
    // does not fit in 64 bits. With 9 available of 5 in total, the used share would be negative,
    // so there is no reading.
    const char* texts[]
        = { "", "cpu", "cpu 1 2 3", "cpu 1 2 3 x", "cpu -1 2 3 4", "cpu 99999999999999999999999 1 1 1",
              "MemTotal:", "MemTotal: 5\nMemAvailable: 9", ":::", "eth0:", "\n\n\n" };
    // All texts go through all three parsers, so a parser also meets text meant for the others.
    for (const char* text : texts) {
        EXPECT_EQ(LinuxMachineReaders::parseCPUTicks(text), std::nullopt) << text;
        EXPECT_EQ(LinuxMachineReaders::parseMemoryUsedFraction(text), std::nullopt) << text;
        EXPECT_EQ(LinuxMachineReaders::parseNetBytes(text), NetByteCounters {}) << text;
    }
}

TEST(LinuxMachineReaders, ReadsThisMachine)
{
    // Without a folder argument the readers use the real system files.
    const LinuxMachineReaders readers;
    // ASSERT stops the test here, because the next line would otherwise dereference an empty
    // optional.
    ASSERT_TRUE(readers.cpuTicks());
    EXPECT_GT(readers.cpuTicks()->total, 0u);
    ASSERT_TRUE(readers.memoryUsedFraction());
    EXPECT_GT(*readers.memoryUsedFraction(), 0);
    EXPECT_LE(*readers.memoryUsedFraction(), 1);
}
