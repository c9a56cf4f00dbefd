/*
 * Checks the service that samples on its own thread and hands snapshots to the thread that started
 * it. start() begins a run for a scope, and each interval posts one snapshot, which reaches
 * onSnapshot once the receiver's event loop turns. Each start or stop raises a generation number.
 * The counting machine is used by both threads, so its counters are guarded by a mutex.
 */
#include "core/status/SystemStatsService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace quorvel;

namespace {

// Counts reader calls from the sampling thread and lets the test wait for a number of them.
struct CountingMachine {
    std::mutex mutex;
    std::condition_variable changed;
    int memoryCalls = 0;
    int gpuCalls = 0;
    std::uint64_t ticks = 0;
    QString samplingThread;

    SystemStatsReaders readers()
    {
        SystemStatsReaders r = SystemStatsReaders::unavailable();
        r.cpuTicks = [this] {
            std::lock_guard lock(mutex);
            samplingThread = QThread::currentThread()->objectName();
            ticks += 10;
            // Each call adds 10 to the total and 5 to the busy count, so any two readings in a row
            // give a CPU value of 0.5.
            return std::optional<CPUTickReading>(CPUTickReading { ticks / 2, ticks });
        };
        r.memoryUsedFraction = [this] {
            {
                std::lock_guard lock(mutex);
                ++memoryCalls;
            }
            // Notified after the inner block has released the mutex, so the waiting test does not
            // wake only to block on it again.
            changed.notify_all();
            return std::optional<double>(0.25);
        };
        r.gpuUtilization = [this] {
            std::lock_guard lock(mutex);
            ++gpuCalls;
            return std::optional<double>(0.3);
        };
        return r;
    }

    void waitForMemoryCalls(int count)
    {
        std::unique_lock lock(mutex);
        // The predicate also covers calls made before the wait began. There is no time limit, so a
        // sampler that never reads memory would hang the test.
        changed.wait(lock, [&] { return memoryCalls >= count; });
    }
};

// The next snapshot, or nothing when none came within the deadline.
std::optional<SystemStatsSnapshot> nextSnapshot(SystemStatsService& service, int deadlineMs = 5000)
{
    std::optional<SystemStatsSnapshot> received;
    QEventLoop loop;
    service.onSnapshot = [&](const SystemStatsSnapshot& s) {
        received = s;
        loop.quit();
    };
    // The loop is the timer's context object, so a deadline still pending when this function
    // returns is cancelled with the loop.
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    loop.exec();
    // The callback refers to local variables, so it has to be removed before they go out of scope.
    service.onSnapshot = nullptr;
    return received;
}

} // namespace

TEST(SystemStatsService, FirstSnapshotComesOneIntervalAfterStartOnTheSamplingThread)
{
    CountingMachine machine;
    // Declared after the machine, so the service is destroyed first, while the objects its readers
    // point to still exist.
    SystemStatsService service(0.05, machine.readers());
    QElapsedTimer clock;
    clock.start();
    service.start(SystemStatsSamplingScope::full());
    const std::optional<SystemStatsSnapshot> first = nextSnapshot(service);
    ASSERT_TRUE(first);
    // Slightly under the interval of 50 ms, to allow for timers that fire a little early.
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(first->cpu, 0.5);
    EXPECT_EQ(first->memory, 0.25);
    // As the last local, this lock is released before the service is destroyed; holding it longer
    // could block a reader the service has to wait for.
    std::lock_guard lock(machine.mutex);
    EXPECT_EQ(machine.samplingThread, "Quorvel.SystemStats");
}

TEST(SystemStatsService, TheSameScopeKeepsTheRunAnotherRestartsIt)
{
    CountingMachine machine;
    // Ten seconds between samples, so the test ends before the first one is due and looks only at
    // starting and stopping.
    SystemStatsService service(10, machine.readers());
    service.start(SystemStatsSamplingScope::selected({ StatsMetric::cpu, StatsMetric::network }));
    const auto generation = service.generation();
    service.start(SystemStatsSamplingScope::selected({ StatsMetric::cpu, StatsMetric::network }));
    EXPECT_EQ(service.generation(), generation);
    service.start(SystemStatsSamplingScope::selected({ StatsMetric::network, StatsMetric::cpu }));
    // Another order is another scope, so the running one is stopped and a new one started, each
    // adding 1.
    EXPECT_EQ(service.generation(), generation + 2);
    EXPECT_TRUE(service.isRunning());
    service.stop();
    EXPECT_EQ(service.generation(), generation + 3);
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(service.activeScope(), std::nullopt);
}

TEST(SystemStatsService, AScopeChangeStartsAFreshSamplerWithFreshSlowReadings)
{
    CountingMachine machine;
    SystemStatsService service(0.01, machine.readers());
    service.start(SystemStatsSamplingScope::selected({ StatsMetric::gpu, StatsMetric::memory }));
    ASSERT_TRUE(nextSnapshot(service));
    ASSERT_TRUE(nextSnapshot(service));
    int before;
    {
        std::lock_guard lock(machine.mutex);
        before = machine.gpuCalls;
    }
    // The same metrics in another order force a restart. Its new sampler reads the GPU on its
    // first sample instead of reusing the old answer, so the count has to rise.
    service.start(SystemStatsSamplingScope::selected({ StatsMetric::memory, StatsMetric::gpu }));
    const auto first = nextSnapshot(service);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gpu, 0.3);
    std::lock_guard lock(machine.mutex);
    EXPECT_GT(machine.gpuCalls, before);
}

TEST(SystemStatsService, ASnapshotOnItsWayWhenStoppedIsDropped)
{
    CountingMachine machine;
    SystemStatsService service(0.001, machine.readers());
    // An interval of 0 is raised to one millisecond.
    EXPECT_DOUBLE_EQ(SystemStatsService(0, machine.readers()).interval(), 0.001);
    int delivered = 0;
    service.onSnapshot = [&](const SystemStatsSnapshot&) { ++delivered; };
    service.start(SystemStatsSamplingScope::memoryOnly());
    // A second memory reading means the first snapshot has already been posted to us.
    machine.waitForMemoryCalls(2);
    // No event loop has turned since start(), so the posted snapshot is still queued here.
    // Handling events afterwards gives it the chance to arrive, and it must be discarded because
    // its run has ended.
    service.stop();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}
