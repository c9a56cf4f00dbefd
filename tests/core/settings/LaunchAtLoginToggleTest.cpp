/*
 * Drives the login checkbox logic with a scripted service and a hand-run clock, so no test really
 * waits or changes the system. The toggle gets four things: the service, a check that this is an
 * installed copy, a scheduler for later looks, and a log. Switching on registers once and then
 * reads the status, again after growing delays if it has not settled. The tests judge the outcome
 * by the presentation, which holds the checkbox state and the text key.
 */
#include "core/settings/LaunchAtLoginToggle.h"

#include <gtest/gtest.h>

#include <deque>

using namespace quorvel;

namespace {

// A service whose status follows a script of answers, and a clock the test advances.
struct FakeService final : LaunchAtLoginServicing {
    // Each status() call takes one answer from the front; once the script is used up, the last
    // answer is repeated for good.
    std::deque<LaunchAtLoginStatus> answers;
    LaunchAtLoginStatus last = LaunchAtLoginStatus::notRegistered;
    int registrations = 0;
    int settingsOpened = 0;
    mutable int looks = 0;
    LaunchAtLoginStatus status() const override
    {
        ++looks;
        // status() is const in the interface, yet a look has to consume an answer.
        auto* self = const_cast<FakeService*>(this);
        if (!self->answers.empty()) {
            self->last = self->answers.front();
            self->answers.pop_front();
        }
        return last;
    }
    std::optional<QString> registerItem() override
    {
        ++registrations;
        return std::nullopt;
    }
    // Completes before returning, so switching off has no pending phase with this service.
    void unregisterItem(Completion completion) override { completion(std::nullopt); }
    void openLoginItemSettings() override { ++settingsOpened; }
};

// Stands in for a timer: work is queued with the absolute time at which it is due, and ranAt keeps
// the times at which it ran.
struct FakeClock {
    double now = 0;
    std::vector<std::pair<double, std::function<void()>>> pending;
    std::vector<double> ranAt;
    // Runs work in the order it was queued, without sorting by time. Each item is copied out and
    // erased before it runs, because the work may queue a further look and so change the vector.
    void runAll()
    {
        while (!pending.empty()) {
            auto [at, work] = pending.front();
            pending.erase(pending.begin());
            now = at;
            ranAt.push_back(at);
            work();
        }
    }
};

} // namespace

TEST(LaunchAtLoginToggleTest, AnUnsettledRegistrationIsLookedAtFourTimesThenReportsTheFailure)
{
    FakeService service;
    service.last = LaunchAtLoginStatus::notRegistered;
    FakeClock clock;
    QStringList log;
    LaunchAtLoginToggle toggle(
        service, [] { return true; },
        [&clock](double seconds, std::function<void()> work) {
            // The delay counts from the fake time now, so a look queued by an earlier look adds
            // up: 0.1, then 0.1 + 0.35 = 0.45, then 0.45 + 1.0 = 1.45.
            clock.pending.push_back({ clock.now + seconds, std::move(work) });
        },
        [&log](const QString& line) { log.append(line); });
    toggle.toggle(true);
    // Nothing has run on the clock yet, so this is the state between the immediate look and the
    // first delayed one; the checkbox is locked meanwhile.
    EXPECT_TRUE(toggle.operationPending());
    EXPECT_EQ(toggle.presentation().statusKey, L10nKey::settingsLoginItemWorking);
    EXPECT_FALSE(toggle.presentation().enabled);
    clock.runAll();
    // Three delayed looks plus the immediate one make four.
    ASSERT_EQ(clock.ranAt.size(), 3u);
    EXPECT_DOUBLE_EQ(clock.ranAt[0], 0.1);
    EXPECT_DOUBLE_EQ(clock.ranAt[1], 0.45);
    EXPECT_DOUBLE_EQ(clock.ranAt[2], 1.45);
    EXPECT_FALSE(toggle.operationPending());
    EXPECT_EQ(toggle.presentation().statusKey, L10nKey::settingsLoginItemRegisterFailed);
    EXPECT_FALSE(toggle.presentation().checked);
    // Looking again must not register again.
    EXPECT_EQ(service.registrations, 1);
}

TEST(LaunchAtLoginToggleTest, ARegistrationThatTakesAtOnceIsLookedAtOnce)
{
    FakeService service;
    // The order matters: the first two looks still find nothing registered, and the third, after
    // registering, finds it enabled. That answer then stays for later looks.
    service.answers = { LaunchAtLoginStatus::notRegistered, LaunchAtLoginStatus::notRegistered,
        LaunchAtLoginStatus::enabled };
    FakeClock clock;
    LaunchAtLoginToggle toggle(
        service, [] { return true; },
        [&clock](double s, std::function<void()> w) {
            clock.pending.push_back({ clock.now + s, std::move(w) });
        },
        [](const QString&) {});
    toggle.toggle(true);
    clock.runAll();
    EXPECT_TRUE(clock.ranAt.empty());
    EXPECT_TRUE(toggle.presentation().checked);
    EXPECT_TRUE(toggle.presentation().enabled);
    EXPECT_EQ(toggle.presentation().statusKey, L10nKey::settingsLoginItemRegistered);
}

TEST(LaunchAtLoginToggleTest, OutsideAnInstalledCopyNothingIsTried)
{
    FakeService service;
    // The scheduler fails the test if it is called, so even a delayed look counts as trying.
    LaunchAtLoginToggle toggle(
        service, [] { return false; }, [](double, std::function<void()>) { FAIL(); }, [](const QString&) {});
    toggle.toggle(true);
    EXPECT_EQ(service.registrations, 0);
    EXPECT_EQ(toggle.presentation().statusKey, L10nKey::settingsLoginItemBundleRequired);
    EXPECT_FALSE(toggle.presentation().checked);
}

TEST(LaunchAtLoginToggleTest, AnUnknownStatusDisablesTheCheckboxAndOffersTheFolder)
{
    FakeService service;
    service.last = LaunchAtLoginStatus::unknown;
    LaunchAtLoginToggle toggle(
        service, [] { return true; }, [](double, std::function<void()>) {}, [](const QString&) {});
    toggle.refresh();
    EXPECT_FALSE(toggle.presentation().enabled);
    EXPECT_TRUE(toggle.presentation().settingsButtonVisible);
    EXPECT_EQ(toggle.presentation().statusKey, L10nKey::settingsLoginItemUnknown);
}
