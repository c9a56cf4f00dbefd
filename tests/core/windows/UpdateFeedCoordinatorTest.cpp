/*
 * Checks how update checks choose a feed and what happens when one fails. The first two tests ask
 * the policy directly; the others report finished cycles to a coordinator whose delayed work, new
 * checks and alerts are captured by a harness. A recoverable failure switches feed and schedules
 * one retry, and a second failure ends the attempt.
 */
#include "core/windows/UpdateFeedCoordinator.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The failure the tests report as a recoverable one; it wraps no other error.
UpdateCycleError urlError()
{
    return { QLatin1StringView(UpdateFeedPolicy::urlLoadingErrorDomain), -1009, nullptr };
}

struct Harness {
    std::vector<std::pair<double, std::function<void()>>> scheduled;
    std::vector<UpdateCheckKind> checks;
    int alerts = 0;
    // The callbacks hold this, so a Harness must stay where it was built. The members they write
    // to are declared first and so outlive the coordinator.
    UpdateFeedCoordinator coordinator { UpdateFeedEndpoint::global,
        { [this](double s, std::function<void()> w) {
             scheduled.push_back({ s, std::move(w) });
         },
            [this](UpdateCheckKind kind) { checks.push_back(kind); }, [this] { ++alerts; } } };
    void runScheduled()
    {
        // Takes the list out before running it, because work that schedules more would otherwise
        // grow the vector being looped over. The delays are recorded but not waited for.
        auto due = std::move(scheduled);
        scheduled.clear();
        for (auto& [seconds, work] : due)
            work();
    }
};

} // namespace

TEST(UpdateFeedCoordinatorTest, PreferredFeedFollowsRegionAndTimeZone)
{
    // The region wins over the time zone and may be in lower case; without a region the time zone
    // decides.
    EXPECT_EQ(UpdateFeedPolicy::preferredEndpoint(QStringLiteral("cn"), QStringLiteral("Europe/Berlin")),
        UpdateFeedEndpoint::mainland);
    EXPECT_EQ(UpdateFeedPolicy::preferredEndpoint(std::nullopt, QStringLiteral("Asia/Shanghai")),
        UpdateFeedEndpoint::mainland);
    EXPECT_EQ(UpdateFeedPolicy::preferredEndpoint(QStringLiteral("HK"), QStringLiteral("Asia/Hong_Kong")),
        UpdateFeedEndpoint::global);
}

TEST(UpdateFeedCoordinatorTest, RecoverableErrorsIncludeWrappedOnes)
{
    const QString updater = QLatin1StringView(UpdateFeedPolicy::updaterErrorDomain);
    EXPECT_TRUE(UpdateFeedPolicy::isRecoverableFeedError(urlError()));
    EXPECT_TRUE(UpdateFeedPolicy::isRecoverableFeedError({ updater, 1002, nullptr }));
    EXPECT_FALSE(UpdateFeedPolicy::isRecoverableFeedError({ updater, 1001, nullptr }));
    // The same updater code, 1001, becomes recoverable through the error it wraps.
    EXPECT_TRUE(UpdateFeedPolicy::isRecoverableFeedError(
        { updater, 1001, std::make_shared<UpdateCycleError>(urlError()) }));
}

TEST(UpdateFeedCoordinatorTest, AFailedUserCheckFallsBackOnceThenAlertsOnce)
{
    Harness h;
    EXPECT_TRUE(h.coordinator.shouldDownloadReleaseNotes());
    h.coordinator.didFinishUpdateCycle(UpdateCheckKind::userInitiated, urlError());
    EXPECT_EQ(h.coordinator.activeEndpoint(), UpdateFeedEndpoint::mainland);
    // Stops here if nothing was scheduled, as the next line reads the first entry.
    ASSERT_EQ(h.scheduled.size(), 1u);
    EXPECT_DOUBLE_EQ(h.scheduled[0].first, 0.5);
    h.runScheduled();
    EXPECT_EQ(h.checks, std::vector<UpdateCheckKind> { UpdateCheckKind::userInitiated });
    // Release notes are no longer downloaded once the check has moved to the fallback feed.
    EXPECT_FALSE(h.coordinator.shouldDownloadReleaseNotes());
    h.coordinator.didFinishUpdateCycle(UpdateCheckKind::userInitiated, urlError());
    EXPECT_EQ(h.alerts, 1);
    EXPECT_TRUE(h.scheduled.empty());
    EXPECT_FALSE(h.coordinator.fallbackRetryScheduled());
}

TEST(UpdateFeedCoordinatorTest, ABackgroundDoubleFailureShowsNothing)
{
    Harness h;
    h.coordinator.didFinishUpdateCycle(UpdateCheckKind::background, urlError());
    h.runScheduled();
    h.coordinator.didFinishUpdateCycle(UpdateCheckKind::background, urlError());
    EXPECT_EQ(h.alerts, 0);
    // A new check by the user starts again from the first feed, whatever the earlier failures
    // switched to.
    h.coordinator.prepareUserInitiatedCheck();
    EXPECT_EQ(h.coordinator.activeEndpoint(), UpdateFeedEndpoint::global);
}
