/*
 * Covers three parts of a list of running applications that can be asked to quit: the state of
 * each request, a gate that holds back values during an interaction, and the merge of a new sample
 * into the previous rows. Time is passed in as an argument, so timeouts are tested without
 * waiting. The tracker and the gate carry state from call to call, and their checks depend on that
 * order, while the reconciler works from its arguments.
 */
#include "core/appmemory/ApplicationQuitState.h"
#include "core/appmemory/LatestValueDeferralGate.h"
#include "core/appmemory/MemoryManagementListReconciler.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
using Active = QHash<QString, QSet<qint32>>;
} // namespace

TEST(ApplicationQuitStateTracker, FollowsRequestsUntilTheAskedInstancesEnd)
{
    ApplicationQuitStateTracker tracker;
    EXPECT_TRUE(tracker.reconcile({}, t0, 5).isEmpty());

    // Recorded before /a, so the sorted result further down cannot come from the order of
    // recording.
    tracker.record("/b", { { 20 }, true }, t0);
    tracker.record("/a", { { 10 }, true }, t0);
    tracker.record("/c", ApplicationQuitRequestOutcome::rejected(), t0);
    tracker.record("/d", { { 40 }, true }, t0);
    EXPECT_EQ(tracker.state("/a"), ApplicationQuitState::requesting(t0));
    EXPECT_EQ(tracker.state("/c"), ApplicationQuitState::requestFailed());
    EXPECT_EQ(tracker.state("/nothing"), ApplicationQuitState::idle());

    // Exactly at the timeout, a request still alive becomes stillRunning.
    EXPECT_TRUE(tracker
                    .reconcile({ { "/a", { 10 } }, { "/b", { 20 } }, { "/c", { 30 } }, { "/d", { 40 } } },
                        t0.addSecs(5), 5)
                    .isEmpty());
    EXPECT_EQ(tracker.state("/a"), ApplicationQuitState::stillRunning());
    EXPECT_EQ(tracker.state("/c"), ApplicationQuitState::requestFailed());

    // A new instance does not keep the request open; finished ones come sorted.
    EXPECT_EQ(tracker.reconcile({ { "/a", { 11 } }, { "/c", { 30 } }, { "/d", { 40 } } }, t0.addSecs(6), 5),
        QStringList({ "/a", "/b" }));
    EXPECT_EQ(tracker.state("/a"), ApplicationQuitState::idle());
    // A refused request leaves without a report once nothing runs.
    EXPECT_TRUE(tracker.reconcile({ { "/d", { 40 } } }, t0.addSecs(7), 5).isEmpty());
    EXPECT_EQ(tracker.state("/c"), ApplicationQuitState::idle());
    // A retry starts over.
    tracker.record("/d", { { 40 }, true }, t0.addSecs(8));
    EXPECT_EQ(tracker.state("/d"), ApplicationQuitState::requesting(t0.addSecs(8)));
    EXPECT_TRUE(tracker.reconcile({ { "/d", { 40 } } }, t0.addSecs(9), 5).isEmpty());
    EXPECT_EQ(tracker.reconcile({}, t0.addSecs(10), 5), QStringList({ "/d" }));
    EXPECT_TRUE(tracker.states().isEmpty());
}

TEST(LatestValueDeferralGate, HoldsTheNewestValueUntilTheLastInteractionEnds)
{
    LatestValueDeferralGate<int> gate;
    EXPECT_EQ(gate.submit(1), 1);
    // An end without a beginning leaves the depth at 0; going to -1 would cancel out the next
    // beginDeferring().
    EXPECT_EQ(gate.endDeferring(), std::nullopt);
    EXPECT_EQ(gate.depth(), 0);
    gate.beginDeferring();
    EXPECT_EQ(gate.submit(2), std::nullopt);
    EXPECT_EQ(gate.submit(3), std::nullopt);
    gate.beginDeferring();
    EXPECT_EQ(gate.submit(4), std::nullopt);
    EXPECT_EQ(gate.endDeferring(), std::nullopt);
    // The depth goes 2, 1, 0, and only the last step hands out a value: 4, the newest, while 2 and
    // 3 are lost.
    EXPECT_EQ(gate.endDeferring(), 4);
    EXPECT_EQ(gate.endDeferring(), std::nullopt);
    gate.beginDeferring();
    gate.submit(5);
    // Resetting in the middle of an interaction brings the depth to 0, so 6 passes at once.
    gate.reset();
    EXPECT_EQ(gate.depth(), 0);
    EXPECT_EQ(gate.submit(6), 6);
}

TEST(MemoryManagementListReconciler, KeepsRowsInPlace)
{
    auto row = [](const char* path, std::uint64_t bytes) {
        ApplicationMemoryRecord r;
        r.bundlePath = path;
        r.physicalFootprintBytes = bytes;
        return r;
    };
    const QList<ApplicationMemoryRecord> previous { row("/a", 1), row("/b", 2), row("/c", 3), row("/d", 4),
        row("/e", 5) };
    // /a occurs twice and its first entry, 10, wins. Although /b is larger with 20, the rows keep
    // their previous order, and /new goes to the end.
    const QList<ApplicationMemoryRecord> sampled { row("/new", 9), row("/b", 20), row("/a", 10),
        row("/ghost", 7), row("/a", 99) };
    const QSet<QString> active { "/a", "/b", "/c", "/e", "/new" };
    // /c and /d are in the same state, so only their membership in the active set tells them
    // apart.
    auto states = [](const QString& path) {
        if (path == "/c" || path == "/d")
            return ApplicationQuitState::requesting(t0);
        if (path == "/e")
            return ApplicationQuitState::requestFailed();
        return ApplicationQuitState::idle();
    };
    const QList<ApplicationMemoryRecord> rows
        = MemoryManagementListReconciler::reconcile(previous, sampled, active, states);
    // /c is being quit and still runs though the sample missed it; /d stopped; /e is not being
    // quit; /ghost does not run.
    const QList<ApplicationMemoryRecord> expected { row("/a", 10), row("/b", 20), row("/c", 3),
        row("/new", 9) };
    EXPECT_EQ(rows, expected);
}
