/*
 * Feeds hand-made candidates and process footprints to the aggregator and checks how they merge
 * into one record per bundle path, then checks CPU rates worked out from successive records. Small
 * builders fill in the fields that a case leaves open. The aggregator gets its complete input in
 * one call, while the rate tracker remembers the last sample of a path, so the order of its update
 * calls matters.
 */
#include "core/appmemory/ApplicationMemoryAggregator.h"
#include "core/appmemory/ApplicationCPURateTracker.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

ApplicationMemoryCandidate app(
    const char* name, const char* path, QList<qint32> pids, bool regular = true, const char* id = nullptr)
{
    return { name, id ? QString(id) : QString(name).toLower(), path, regular, pids };
}

// A null executable or owner becomes an absent value and not an empty string, which keeps unknown
// apart from blank.
ApplicationProcessFootprint process(qint32 pid, const char* exe, std::optional<std::uint64_t> bytes,
    std::optional<std::uint64_t> cpu = {}, const char* owner = nullptr)
{
    return { pid, exe ? std::optional<QString>(exe) : std::nullopt, bytes, cpu,
        owner ? std::optional<QString>(owner) : std::nullopt };
}

QStringList paths(const QList<ApplicationMemoryRecord>& records)
{
    QStringList result;
    for (const auto& r : records)
        result.append(r.bundlePath);
    return result;
}

} // namespace

TEST(ApplicationMemoryAggregator, MergesInstancesAndAttributesHelpers)
{
    // The two A entries have one path after normalising, so they share a record with the first
    // name and the identifiers 10 and 30. Accessory is not regular and Self has the identifier
    // passed to aggregate(), so neither gets a row.
    const QList<ApplicationMemoryCandidate> candidates {
        app("A", "/Applications/A.app", { 30 }),
        app("A again", "/Applications/A.app/", { 10, 30 }),
        app("B", "/Applications/A.app/Contents/Applications/B.app", { 40 }),
        app("Accessory", "/Applications/C.app", { 50 }, false),
        app("Self", "/opt/ombril", { 60 }, true, "self"),
        app("XTerm", "/usr/bin/xterm", { 70 }),
    };
    // A gets 100 + 50 = 150 bytes, and the helper's missing CPU time does not erase the 1000. B's
    // process counts for the nested bundle alone. The entries with 999 bytes belong to no record
    // and would stand out in a sum. For xterm the owner decides: 20 + 30 bytes and 3 + 4
    // nanoseconds.
    const QList<ApplicationProcessFootprint> processes {
        process(30, "/Applications/A.app/Contents/MacOS/A", 100, 1000),
        process(31, "/Applications/A.app/Contents/Frameworks/Helper", 50, std::nullopt),
        process(40, "/Applications/A.app/Contents/Applications/B.app/Contents/MacOS/B", 70, 5),
        process(32, "/Applications/A.app/X", 999),
        process(33, "/Applications/A.application/Contents/x", 999),
        process(34, nullptr, 999),
        process(71, "/usr/bin/bash", 20, 3, "/usr/bin/xterm"),
        process(70, "/usr/bin/xterm", 30, 4, "/usr/bin/xterm/"),
        process(72, "/usr/bin/less", 5, 1, "/usr/bin/not-listed"),
    };
    const QList<ApplicationMemoryRecord> records
        = ApplicationMemoryAggregator::aggregate(candidates, processes, "self");
    ASSERT_EQ(paths(records),
        QStringList(
            { "/Applications/A.app", "/Applications/A.app/Contents/Applications/B.app", "/usr/bin/xterm" }));
    EXPECT_EQ(records[0].name, "A");
    EXPECT_EQ(records[0].processIdentifiers, QList<qint32>({ 10, 30 }));
    EXPECT_EQ(records[0].physicalFootprintBytes, 150u);
    EXPECT_EQ(records[0].cpuTimeNanos, 1000u);
    EXPECT_EQ(records[1].physicalFootprintBytes, 70u);
    EXPECT_EQ(records[2].physicalFootprintBytes, 50u);
    EXPECT_EQ(records[2].cpuTimeNanos, 7u);
    EXPECT_TRUE(records[2].canRequestNormalQuit);
}

TEST(ApplicationMemoryAggregator, OrderProtectionAndPaths)
{
    // Names compare without case, so Alpha and alpha tie and the path decides; digits compare as
    // numbers, which puts App 9 before App 10.
    const QList<ApplicationMemoryCandidate> candidates {
        app("zeta", "/z", { 1 }),
        app("Alpha", "/b", { 2 }),
        app("alpha", "/a", { 3 }),
        app("Shell", "/usr/bin/gnome-shell", { 4 }, true, "gnome-shell"),
        app("App 10", "/p10", { 5 }),
        app("App 9", "/p9", { 6 }),
    };
    const QList<ApplicationProcessFootprint> processes { process(1, "/z", 500, {}, "/z"),
        process(4, "/s", 500, {}, "/usr/bin/gnome-shell") };
    const auto records = ApplicationMemoryAggregator::aggregate(candidates, processes, "self");
    // Largest footprint first, equal footprints and no footprint by name, then by path.
    EXPECT_EQ(paths(records), QStringList({ "/usr/bin/gnome-shell", "/z", "/a", "/b", "/p9", "/p10" }));
    EXPECT_FALSE(records[0].canRequestNormalQuit);
    // No process matched this application, which is reported as unknown and not as zero.
    EXPECT_EQ(records[2].physicalFootprintBytes, std::nullopt);
    EXPECT_EQ(records[2].cpuTimeNanos, std::nullopt);

    EXPECT_EQ(
        ApplicationMemoryAggregator::normalizedBundlePath("/Applications/A.app/"), "/Applications/A.app");
    EXPECT_EQ(ApplicationMemoryAggregator::normalizedBundlePath("/"), "/");
    EXPECT_EQ(ApplicationMemoryAggregator::normalizedBundlePath("/usr//bin/../bin/xterm"), "/usr/bin/xterm");
}

TEST(ApplicationCPURateTracker, RatesFromSuccessiveSamples)
{
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    auto record = [](std::optional<std::uint64_t> cpu) {
        ApplicationMemoryRecord r;
        r.bundlePath = "/usr/bin/xterm";
        r.cpuTimeNanos = cpu;
        return r;
    };
    ApplicationCPURateTracker tracker;
    EXPECT_TRUE(tracker.update({ record(1000000000) }, t0).isEmpty());
    // 1.5 s of CPU time over 3 s is 50 percent.
    EXPECT_DOUBLE_EQ(tracker.update({ record(2500000000) }, t0.addSecs(3)).value("/usr/bin/xterm"), 50);
    EXPECT_TRUE(
        tracker.update({ record(2600000000) }, t0.addMSecs(3100)).isEmpty()); // 0.1 s: no rate, new baseline
    // Measured from the sample at 3.1 s, which gave no rate itself: 2 s of CPU time within 1 s is
    // 200, so values above 100 are valid.
    EXPECT_DOUBLE_EQ(tracker.update({ record(4600000000) }, t0.addMSecs(4100)).value("/usr/bin/xterm"), 200);
    EXPECT_TRUE(tracker.update({ record(100) }, t0.addSecs(10)).isEmpty()); // went back
    EXPECT_TRUE(tracker.update({ record(std::nullopt) }, t0.addSecs(20)).isEmpty());
    EXPECT_TRUE(tracker.update({ record(200) }, t0.addSecs(30)).isEmpty()); // baseline was dropped
}
