/*
 * Tests the sampling service with footprint reads that block on command, and the process table
 * with stored and live process data. The service tests let a read begin, change the service's
 * state while it hangs, then release it and collect snapshots in an event loop. Each read reports
 * its own number as its footprint, so a snapshot tells which read produced it. The reads have to
 * run on another thread, because the test thread blocks until they begin.
 */
#include "core/appmemory/ApplicationMemoryService.h"
#include "core/appmemory/LinuxProcessTable.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace quorvel;

namespace {

// Footprint reads the test holds back until it releases them.
struct HeldReaders {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int released = 0;
    int candidateCalls = 0;

    // The readers capture this object, so it must outlive the service; the tests declare it first,
    // which makes it the last to be destroyed.
    ApplicationMemoryReaders readers()
    {
        return {
            [this] {
                ++candidateCalls;
                return QList<ApplicationMemoryCandidate> { { "XTerm", "xterm", "/usr/bin/xterm", true,
                    { 10 } } };
            },
            [this](const QList<ApplicationMemoryCandidate>&) {
                std::unique_lock lock(mutex);
                // Reads are numbered from 1, and read n passes once n releases have been given.
                // Waiting gives up the mutex, so the test can still enter release().
                const int mine = ++started;
                changed.notify_all();
                changed.wait(lock, [&] { return released >= mine; });
                return QList<ApplicationProcessFootprint> { { 10, "/usr/bin/xterm", std::uint64_t(mine), {},
                    "/usr/bin/xterm" } };
            },
        };
    }
    void waitForStarted(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started >= count; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            // A count keeps a release that comes before its read has begun, so two calls in a row
            // free the present read and the next one.
            ++released;
        }
        changed.notify_all();
    }
};

// The footprint sums of the next `count` snapshots.
QList<std::uint64_t> snapshots(ApplicationMemoryService& service, int count)
{
    QList<std::uint64_t> seen;
    QEventLoop loop;
    service.onSnapshot = [&](const QList<ApplicationMemoryRecord>& records) {
        seen.append(records.value(0).physicalFootprintBytes.value_or(0));
        if (seen.size() == count)
            loop.quit();
    };
    // Ends the wait after 10 s with too few values, so a missing snapshot fails the test instead
    // of hanging it.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The callback refers to locals of this function and must not survive it.
    service.onSnapshot = nullptr;
    return seen;
}

} // namespace

TEST(ApplicationMemoryService, RefreshesDuringASampleCollapseIntoOneRerun)
{
    HeldReaders held;
    // The long interval keeps periodic samples out, so the two reads come from start() and from
    // the refreshes alone.
    ApplicationMemoryService service(3600, held.readers(), "self");
    service.refresh(); // stopped: nothing
    EXPECT_EQ(held.candidateCalls, 0);
    service.start();
    service.start();
    held.waitForStarted(1);
    service.refresh();
    service.refresh();
    service.refresh();
    held.release();
    held.release();
    EXPECT_EQ(snapshots(service, 2), QList<std::uint64_t>({ 1, 2 }));
    EXPECT_EQ(held.candidateCalls, 2);
}

TEST(ApplicationMemoryService, ASampleOfAnEarlierRunIsDroppedAndAFreshOneFollows)
{
    HeldReaders held;
    ApplicationMemoryService service(3600, held.readers(), "self");
    EXPECT_DOUBLE_EQ(ApplicationMemoryService(0, held.readers(), "self").interval(), 0.01);
    service.start();
    held.waitForStarted(1);
    service.stop();
    service.start(); // its own sample waits for the one in flight
    held.release();
    held.release();
    // Read 1 belongs to the stopped run and is discarded although it finishes; the only snapshot
    // comes from read 2.
    EXPECT_EQ(snapshots(service, 1), QList<std::uint64_t>({ 2 }));
}

TEST(LinuxProcessTable, GroupsHelpersWithTheirApplication)
{
    const LinuxProcessTable table(QStringLiteral(QUORVEL_TEST_DATA "/appmemory"), 1000u, 100);
    const QList<ApplicationMemoryCandidate> candidates {
        { "XTerm", "xterm", "/usr/bin/xterm", true, { 100 } },
        { "XClock", "xclock", "/usr/bin/xclock", true, { 200 } },
        { "Hidden", "hidden", "/usr/bin/daemon", false, { 400 } },
    };
    // The comparison covers the order too, ascending by process. Process 201 has no footprint but
    // stays listed with its CPU time, and a path may contain a space.
    const QList<ApplicationProcessFootprint> expected {
        { 100, "/usr/bin/xterm", 4000 * 1024, 1500000000, "/usr/bin/xterm" },
        { 101, "/usr/bin/bash", 2000 * 1024, 100000000, "/usr/bin/xterm" },
        { 102, "/usr/bin/vim.basic", 1000 * 1024, 20000000, "/usr/bin/xterm" },
        { 200, "/usr/bin/xclock", 1500 * 1024, 300000000, "/usr/bin/xclock" },
        { 201, "/usr/lib/xclock-helper", std::nullopt, 50000000, "/usr/bin/xclock" },
        { 500, "/opt/Weird App/bin/run", 500 * 1024, 40000000, "/usr/bin/xclock" },
    };
    EXPECT_EQ(table.footprints(candidates), expected);
    EXPECT_TRUE(table.footprints({ candidates[2] }).isEmpty());
}

TEST(LinuxProcessTable, OddFilesGiveNothing)
{
    EXPECT_EQ(LinuxProcessTable::parseStat("12 (x) S"), std::nullopt);
    EXPECT_EQ(LinuxProcessTable::parseStat("garbage"), std::nullopt);
    // The name itself contains a closing parenthesis, so it has to end at the last one. The parent
    // is then 7, and the two CPU counts add up to 3 + 4 = 7.
    EXPECT_EQ(LinuxProcessTable::parseStat("1 (a) b) S 7 1 1 0 -1 0 0 0 0 0 3 4"),
        (LinuxProcessTable::ProcessStat { 7, 7 }));
    EXPECT_EQ(LinuxProcessTable::parseRealUser("Uid:\t1000\t0\t0\t0"), 1000u);
    EXPECT_EQ(LinuxProcessTable::parseRealUser("Gid:\t1000"), std::nullopt);
    EXPECT_EQ(LinuxProcessTable::parseProportionalBytes("Rss: 8 kB\nPss: 4 kB"), 4096u);
    EXPECT_EQ(LinuxProcessTable::parseProportionalBytes("Pss: -4 kB"), std::nullopt);
    EXPECT_EQ(LinuxProcessTable::applicationScope(
                  "0::/user.slice/user@1000.service/app.slice/app-firefox-12.scope\n"),
        "/user.slice/user@1000.service/app.slice/app-firefox-12.scope");
    EXPECT_EQ(LinuxProcessTable::applicationScope("0::/user.slice/user-1000.slice/session-2.scope"), "");
    EXPECT_EQ(LinuxProcessTable::applicationScope("1:name=systemd:/app-x.scope"), "");
}

TEST(LinuxProcessTable, FindsThisProcessOnTheMachine)
{
    const LinuxProcessTable table = LinuxProcessTable::live();
    const qint32 self = qint32(QCoreApplication::applicationPid());
    // The path /self is not this program's executable, so the process has to be found by its
    // identifier.
    const auto footprints = table.footprints({ { "Test", "test", "/self", true, { self } } });
    ASSERT_FALSE(footprints.isEmpty());
    EXPECT_EQ(footprints[0].pid, self);
    EXPECT_GT(footprints[0].bytes.value_or(0), 0u);
    EXPECT_EQ(footprints[0].executablePath, QCoreApplication::applicationFilePath());
}
