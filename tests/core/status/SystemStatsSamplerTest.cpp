/*
 * Checks how the sampler turns readers into snapshots. prime() takes the first CPU and network
 * counters, and each sample() reports the change since the previous reading and keeps the new
 * counters as the next baseline. Memory is read on each sample; GPU, disk and battery are read on
 * the first and then each fifth one, with the last answer reused in between. The scope decides
 * which readers run at all, which the scripted machine proves by counting calls.
 */
#include "core/status/SystemStatsSampler.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Readers whose answers the test scripts and whose calls it counts.
struct ScriptedMachine {
    std::optional<CPUTickReading> ticks = CPUTickReading { 0, 0 };
    std::optional<double> memory = 0.5;
    std::optional<double> gpu = 0.1;
    std::optional<double> disk = 0.4;
    std::optional<BatteryReading> battery = BatteryReading { 0.9, false };
    NetByteCounters net;
    double uptime = 100;
    std::map<std::string, int> calls;

    // The lambdas are matched to the reader fields by position, so their order has to follow the
    // struct's. They read the members at call time, so a test can change an answer between
    // samples, and the machine must outlive the sampler.
    SystemStatsReaders readers()
    {
        return {
            [this] {
                ++calls["cpu"];
                return ticks;
            },
            [this] {
                ++calls["memory"];
                return memory;
            },
            [this] {
                ++calls["gpu"];
                return gpu;
            },
            [this] {
                ++calls["disk"];
                return disk;
            },
            [this] {
                ++calls["battery"];
                return battery;
            },
            [this] {
                ++calls["net"];
                return net;
            },
            [this] {
                ++calls["uptime"];
                return uptime;
            },
        };
    }
};

} // namespace

TEST(SystemStatsSampler, MeasuresCPUAndNetworkFromThePrimedBaseline)
{
    ScriptedMachine machine;
    machine.ticks = CPUTickReading { 100, 1000 };
    machine.net = { 1000, 500 };
    SystemStatsSampler sampler(machine.readers());
    const auto scope = SystemStatsSamplingScope::full();
    sampler.prime(scope);

    machine.ticks = CPUTickReading { 150, 1100 };
    machine.net = { 3000, 1500 };
    // Two seconds have passed since priming: (150 - 100) / (1100 - 1000) = 0.5 for the CPU, 2000 /
    // 2 = 1000 down and 1000 / 2 = 500 up.
    machine.uptime = 102;
    const SystemStatsSnapshot first = sampler.sample(scope);
    EXPECT_EQ(first.cpu, 0.5);
    EXPECT_DOUBLE_EQ(first.downBytesPerSecond, 1000);
    EXPECT_DOUBLE_EQ(first.upBytesPerSecond, 500);
    EXPECT_EQ(first.memory, 0.5);
    EXPECT_EQ(first.battery, 0.9);
    EXPECT_EQ(first.batteryCharging, false);
    EXPECT_EQ(first.codexWeekPercent, std::nullopt);

    // Counters that went back (an interface vanished, ticks reset) give no value for one interval…
    machine.ticks = CPUTickReading { 10, 50 };
    machine.net = { 100, 1600 };
    machine.uptime = 103;
    const SystemStatsSnapshot reset = sampler.sample(scope);
    EXPECT_EQ(reset.cpu, std::nullopt);
    EXPECT_DOUBLE_EQ(reset.downBytesPerSecond, 0);
    // Each direction is judged on its own: down fell from 3000 to 100 and gives 0, while up rose
    // by 100 in one second.
    EXPECT_DOUBLE_EQ(reset.upBytesPerSecond, 100);
    // …and the next one is measured from the new values.
    machine.ticks = CPUTickReading { 20, 70 };
    machine.net = { 600, 1600 };
    machine.uptime = 104;
    const SystemStatsSnapshot after = sampler.sample(scope);
    // (20 - 10) / (70 - 50) = 0.5 and 600 - 100 = 500 are possible only because the lower counters
    // replaced the old baseline.
    EXPECT_EQ(after.cpu, 0.5);
    EXPECT_DOUBLE_EQ(after.downBytesPerSecond, 500);

    // Two samples at the same uptime give no rate.
    machine.net = { 9000, 9000 };
    // Uptime is still 104, so the elapsed time is 0 and dividing by it must be avoided.
    EXPECT_DOUBLE_EQ(sampler.sample(scope).downBytesPerSecond, 0);
}

TEST(SystemStatsSampler, AFailedCPUReadingBreaksTheDeltaUntilTheNextGoodOne)
{
    ScriptedMachine machine;
    machine.ticks = std::nullopt;
    SystemStatsSampler sampler(machine.readers());
    const auto scope = SystemStatsSamplingScope::selected({ StatsMetric::cpu });
    sampler.prime(scope);
    machine.ticks = CPUTickReading { 10, 100 };
    // Priming found no ticks, so this first good reading only becomes the baseline. The next one
    // gives (20 - 10) / (200 - 100) = 0.1.
    EXPECT_EQ(sampler.sample(scope).cpu, std::nullopt);
    machine.ticks = CPUTickReading { 20, 200 };
    EXPECT_EQ(sampler.sample(scope).cpu, 0.1);
}

TEST(SystemStatsSampler, SlowReadersRunOnEveryFifthSampleOnly)
{
    ScriptedMachine machine;
    SystemStatsSampler sampler(machine.readers());
    const auto scope = SystemStatsSamplingScope::full();
    sampler.prime(scope);
    std::vector<std::optional<double>> gpuSeen;
    for (int i = 0; i < 11; ++i) {
        // The scripted value names its sample, so gpuSeen shows which reading each snapshot
        // carries: 0.0 up to sample 4, then 0.05 from sample 5 to 9.
        machine.gpu = 0.01 * i;
        gpuSeen.push_back(sampler.sample(scope).gpu);
    }
    EXPECT_EQ(machine.calls["gpu"], 3); // samples 0, 5, 10
    EXPECT_EQ(machine.calls["disk"], 3);
    EXPECT_EQ(machine.calls["battery"], 3);
    // One call from prime() plus eleven samples. The slow readers show no such extra call, so
    // priming leaves them alone.
    EXPECT_EQ(machine.calls["cpu"], 12);
    EXPECT_EQ(gpuSeen[4], 0.0);
    EXPECT_EQ(gpuSeen[5], 0.05);
    EXPECT_EQ(gpuSeen[9], 0.05);

    // A slow reading that fails is remembered as absent until the next due read.
    machine.battery = std::nullopt;
    // A new sampler starts its own count, so its first sample reads the battery at once and meets
    // the failure.
    SystemStatsSampler fresh(machine.readers());
    fresh.prime(scope);
    const SystemStatsSnapshot noBattery = fresh.sample(scope);
    EXPECT_EQ(noBattery.battery, std::nullopt);
    EXPECT_EQ(noBattery.batteryCharging, std::nullopt);
}

TEST(SystemStatsSampler, ReadsOnlyWhatTheScopeHolds)
{
    {
        ScriptedMachine machine;
        SystemStatsSampler sampler(machine.readers());
        const auto scope = SystemStatsSamplingScope::memoryOnly();
        sampler.prime(scope);
        const SystemStatsSnapshot s = sampler.sample(scope);
        SystemStatsSnapshot expected;
        expected.memory = 0.5;
        EXPECT_EQ(s, expected);
        // Comparing the whole map also proves that neither the counters nor the uptime were read,
        // and that prime() did not read memory.
        EXPECT_EQ(machine.calls, (std::map<std::string, int> { { "memory", 1 } }));
    }
    {
        ScriptedMachine machine;
        SystemStatsSampler sampler(machine.readers());
        const auto scope = SystemStatsSamplingScope::selected({});
        sampler.prime(scope);
        // An empty selection is valid: it yields an empty snapshot without a single reader call.
        EXPECT_EQ(sampler.sample(scope), SystemStatsSnapshot {});
        EXPECT_TRUE(machine.calls.empty());
    }
    {
        ScriptedMachine machine;
        SystemStatsSampler sampler(machine.readers());
        const auto scope = SystemStatsSamplingScope::selected({ StatsMetric::disk, StatsMetric::codex });
        sampler.prime(scope);
        const SystemStatsSnapshot s = sampler.sample(scope);
        EXPECT_EQ(s.disk, 0.4);
        EXPECT_EQ(s.cpu, std::nullopt);
        // There is no reader for the quota, so selecting it adds no call and leaves the field
        // empty.
        EXPECT_EQ(s.codexWeekPercent, std::nullopt);
        EXPECT_EQ(machine.calls, (std::map<std::string, int> { { "disk", 1 } }));
    }
}

TEST(SystemStatsSamplingScope, SelectionsCompareInOrder)
{
    using S = SystemStatsSamplingScope;
    EXPECT_EQ(S::selected({ StatsMetric::cpu, StatsMetric::network }),
        S::selected({ StatsMetric::cpu, StatsMetric::network }));
    // Order is part of equality, so the same metrics in another order count as a different scope.
    EXPECT_NE(S::selected({ StatsMetric::cpu, StatsMetric::network }),
        S::selected({ StatsMetric::network, StatsMetric::cpu }));
    EXPECT_NE(S::full(), S::memoryOnly());
    EXPECT_TRUE(S::memoryOnly().includes(StatsMetric::memory));
    EXPECT_FALSE(S::memoryOnly().includes(StatsMetric::cpu));
    EXPECT_TRUE(S::full().includes(StatsMetric::codex));
}
