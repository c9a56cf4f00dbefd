/*
 * Tests how the screen is frozen while a menu is open, so that a later capture can still show that
 * menu. A click schedules a look at the open menus, and a freeze taken then is stored in the cache
 * as a candidate. Pressing a selected modifier arms that candidate, or freezes live when none
 * fits, and consuming hands the armed set out once. In the fixture the monitor and the cache share
 * one fake clock, so delays and lifetimes are tested without waiting. The detector tests work on
 * plain window data and need no monitor.
 */
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureTransientWindowDetector.h"
#include "core/capture/TransientCaptureSnapshotCache.h"
#include "core/capture/TransientCaptureSnapshotMonitor.h"
#include "core/triggers/ModifierFlags.h"

#include <gtest/gtest.h>

#include <map>

using namespace quorvel;

namespace {

constexpr ModifierFlagWord control = ModifierFlags::control;
constexpr ModifierFlagWord shift = ModifierFlags::shift;
constexpr ModifierFlagWord option = ModifierFlags::option;

// A main queue on a clock the test moves: due work runs in order of its time as the clock passes it.
class FakeScheduler final : public DelayedWorkScheduling {
public:
    // Starts away from zero and moves only in advance(). The fixture's cache reads this same
    // value, so ages and scheduled work cannot drift apart.
    double now = 100.0;

    Token schedule(double seconds, std::function<void()> work) override
    {
        // The counter is raised before use, so the first token is 1 and 0 never names scheduled
        // work.
        m_items[++m_next] = { now + seconds, std::move(work) };
        return m_next;
    }
    // Erasing by key does nothing for a token that already ran or was cancelled, so late cancels
    // are harmless here.
    void cancel(Token token) override { m_items.erase(token); }
    void advance(double seconds)
    {
        const double end = now + seconds;
        // Searches the whole map again after each run, because the work may have scheduled or
        // cancelled other items. Work added during the run still executes in this call if it falls
        // due before the end.
        for (;;) {
            auto due = m_items.end();
            for (auto it = m_items.begin(); it != m_items.end(); ++it) {
                // The small tolerance absorbs rounding: steps of 0.039 and 0.001 must reach work
                // set for 0.04 even if their sum lands a hair below it. The strict comparison lets
                // the lower token, thus the one scheduled first, win when two items are due at the
                // same time.
                if (it->second.at <= end + 1e-9 && (due == m_items.end() || it->second.at < due->second.at))
                    due = it;
            }
            if (due == m_items.end())
                break;
            // The clock shows the due time while the work runs, so follow-up work counts from
            // there. With advance(0.5), work due at 0.04 that schedules 2.0 more gets a due time
            // of 2.04 after the start, not 2.5.
            now = std::max(now, due->second.at);
            // The work is taken out and its item erased before the call. The work may cancel its
            // own token or add items, and erasing through the iterator afterwards could then hit
            // an entry that is gone.
            const std::function<void()> work = std::move(due->second.work);
            m_items.erase(due);
            work();
        }
        now = end;
    }

private:
    struct Item {
        double at;
        std::function<void()> work;
    };
    std::map<Token, Item> m_items;
    Token m_next = 0;
};

class FakeInput final : public TransientCaptureInput {
public:
    QSet<quint32> transientWindows;
    bool grabbed = false;
    bool otherMenu = false;
    bool started = false;

    // The handlers are dropped, so this fake never delivers events. The tests call the monitor's
    // handle methods themselves and use the flag only to see whether the input was started or
    // stopped.
    bool start(Handlers) override { return started = true; }
    void stop() override { started = false; }
    QSet<quint32> currentTransientWindowIDs() override { return transientWindows; }
    bool otherMenuOpen() override { return otherMenu; }
    bool keyboardGrabbedElsewhere() override { return grabbed; }
};

// Builds a set of one snapshot whose display number carries the marker, so a test can tell later
// which freeze it was handed.
CaptureDisplaySnapshotSet frozenSet(int marker)
{
    CaptureDisplaySnapshot snapshot;
    snapshot.displayNumber = marker;
    return { { snapshot } };
}

// Reads back the marker from frozenSet(). It gives -1 when nothing was armed or the set has no
// snapshots, a value that no freeze in these tests uses.
int markerOf(const std::optional<ArmedTransientCapture>& armed)
{
    return armed && !armed->displaySnapshots.snapshots.isEmpty()
        ? int(armed->displaySnapshots.snapshots.first().displayNumber)
        : -1;
}

// Member order matters here. The monitor comes last because its initialiser calls collaborators(),
// which takes the address of the diagnostics, and because it is given the cache, input and
// scheduler. The cache's clock holds a plain pointer to the scheduler, which therefore has to be
// declared before the cache and outlive it.
class TransientCaptureMonitorTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    // Candidates may be armed for 2.0 seconds after their freeze, and an armed set may be handed
    // out for 1.0 second after arming.
    TransientCaptureSnapshotCache cache { 2.0, 1.0, [s = scheduler.get()] { return s->now; } };
    GlobalTriggerModifierSet selected { GlobalTriggerModifier::control };
    int freezes = 0;
    bool ownMenu = false;
    QList<quint32> keysReported;
    CaptureDiagnostics diagnostics { false, QString(), QString() };
    TransientCaptureSnapshotMonitor monitor { cache, input, scheduler, collaborators() };

    TransientCaptureSnapshotMonitor::Collaborators collaborators()
    {
        TransientCaptureSnapshotMonitor::Collaborators c;
        // Reads the member at call time, so a test can change the selected modifiers after the
        // monitor has been built.
        c.expectedModifiers = [this] { return selected; };
        // The counter is raised first, so the marker equals the number of the freeze: the first
        // set carries 1, the second 2. A test can thus tell a reused candidate from a new live
        // freeze.
        c.captureSnapshots = [this] { return frozenSet(++freezes); };
        c.enumerateWindowCandidates = [] { return QList<CaptureOverlayWindowCandidate>(); };
        c.keyWhileMenuHoldsKeyboard = [this](quint32 keyCode) { keysReported.append(keyCode); };
        c.ownMenuOpen = [this] { return ownMenu; };
        c.diagnostics = &diagnostics;
        return c;
    }
    // A click that leaves a menu open, seen after the capture delay.
    void openMenuByClick(QSet<quint32> ids = { 7 })
    {
        input->transientWindows = std::move(ids);
        monitor.scheduleCandidateCapture();
        // Runs exactly up to the capture delay. On return the look at the menus has happened and,
        // with a menu open, the candidate is stored.
        scheduler->advance(0.04);
    }
};

TEST(TransientCaptureSnapshotCache, ArmsACandidateUpToTwoSecondsOldAndHandsItOutUpToOneSecondAfter)
{
    struct Case {
        double candidateAge;
        double consumeAfter;
        bool arms;
        bool consumed;
    };
    // Both limits are inclusive, and the second one counts from the arming, not from the freeze.
    // In the second case the set is frozen at 50, armed at 52 and still handed out at 53, three
    // seconds after its freeze. In the last case it is armed at 51 and refused at 52.01.
    const Case cases[] = {
        { 0.0, 0.0, true, true },
        { 2.0, 1.0, true, true },
        { 2.01, 0.0, false, false },
        { -0.5, 0.0, false, false }, // the clock was set back
        { 1.0, 1.01, true, false },
    };
    for (const Case& c : cases) {
        double now = 50.0;
        TransientCaptureSnapshotCache cache(2.0, 1.0, [&now] { return now; });
        cache.setCandidate({ frozenSet(3), { 7 }, {}, now });
        now += c.candidateAge;
        EXPECT_EQ(cache.arm({ 7 }), c.arms) << c.candidateAge;
        // The candidate is gone after either outcome, so one freeze cannot be armed twice.
        EXPECT_FALSE(cache.candidate().has_value()) << "armed or dropped as stale";
        now += c.consumeAfter;
        EXPECT_EQ(cache.consumeArmedSnapshot().has_value(), c.consumed)
            << c.candidateAge << " " << c.consumeAfter;
        EXPECT_FALSE(cache.consumeArmedSnapshot().has_value()) << "handed out at most once";
    }
}

TEST(TransientCaptureSnapshotCache, ACandidateOfOtherMenusIsKeptButNotArmed)
{
    double now = 0;
    TransientCaptureSnapshotCache cache(2.0, 1.0, [&now] { return now; });
    cache.setCandidate({ frozenSet(1), { 7 }, {}, now });
    // The window IDs differ, so arming is refused, but the candidate is still young. Unlike a
    // stale one it stays, and could be armed if its own menu were asked for.
    EXPECT_FALSE(cache.arm({ 8 }));
    EXPECT_TRUE(cache.candidate().has_value());
    EXPECT_FALSE(cache.consumeArmedSnapshot().has_value());
}

TEST(TransientCaptureSnapshotCache, ASetFrozenBeforeADisplayWasAttachedIsNotHandedOut)
{
    double now = 10.0;
    TransientCaptureSnapshotCache cache(2.0, 1.0, [&now] { return now; });
    cache.setCandidate({ frozenSet(1), { 7 }, {}, now });
    now += 0.3;
    ASSERT_TRUE(cache.arm({ 7 }));
    now += 0.1;
    // The set was frozen at 10.0 and armed at 10.3, and the display change comes at 10.4. At 10.5
    // the set is only 0.2 seconds past its arming, so its lifetime cannot be the reason for the
    // refusal.
    cache.noteDisplaysChanged();
    now += 0.1;
    EXPECT_FALSE(cache.consumeArmedSnapshot().has_value()) << "the capture freezes afresh instead";

    // Frozen after the display came: handed out as usual.
    now += 0.1;
    cache.setCandidate({ frozenSet(2), { 7 }, {}, now });
    ASSERT_TRUE(cache.arm({ 7 }));
    EXPECT_EQ(markerOf(cache.consumeArmedSnapshot()), 2);
}

TEST_F(TransientCaptureMonitorTest, AClickWithoutAMenuClearsTheCandidateAndTheArmedSet)
{
    openMenuByClick();
    monitor.handleFlagsChanged(control);
    ASSERT_TRUE(cache.hasArmedSnapshot());
    input->transientWindows.clear();
    // The earlier armed set survives the click itself. Only the delayed look, which finds no menu,
    // may clear it, hence the check just before and just at 0.04 seconds.
    monitor.scheduleCandidateCapture();
    scheduler->advance(0.039);
    EXPECT_TRUE(cache.hasArmedSnapshot()) << "looked only after the capture delay";
    scheduler->advance(0.001);
    EXPECT_FALSE(cache.hasArmedSnapshot());
    EXPECT_FALSE(cache.candidate().has_value());
}

TEST_F(TransientCaptureMonitorTest, AClickedMenuIsFrozenOnceAndItsCandidateLivesTwoSeconds)
{
    openMenuByClick();
    EXPECT_EQ(freezes, 1);
    ASSERT_TRUE(cache.candidate().has_value());
    // The lifetime runs from the freeze, not from the click 0.04 seconds earlier: here the click
    // is already 2.03 seconds old and the candidate still exists.
    scheduler->advance(1.99);
    EXPECT_TRUE(cache.candidate().has_value());
    scheduler->advance(0.01);
    EXPECT_FALSE(cache.candidate().has_value());
}

TEST_F(TransientCaptureMonitorTest, TheCaptureKeyKeepsTheArmedSetPastTheModifierRelease)
{
    openMenuByClick();
    scheduler->advance(0.5);
    monitor.handleFlagsChanged(control | 0x1); // the left Super key's side bit is ignored
    EXPECT_EQ(freezes, 1) << "armed from the candidate, no second freeze";
    // Has to come before the release below. It keeps the set through the release, whereas without
    // it the set would be gone within 0.12 seconds and the half second that follows would find
    // nothing.
    monitor.preserveArmedSnapshotForCaptureHotkey();
    monitor.handleFlagsChanged(0);
    scheduler->advance(0.5);
    EXPECT_EQ(markerOf(monitor.consumeArmedSnapshot()), 1);
    EXPECT_FALSE(monitor.consumeArmedSnapshot().has_value());
}

TEST_F(TransientCaptureMonitorTest, WithoutTheCaptureKeyTheArmedSetGoesAfterTheRelease)
{
    openMenuByClick();
    monitor.handleFlagsChanged(control);
    monitor.handleFlagsChanged(0);
    // The release does not drop the set at once but starts a short grace period, which is still
    // running at 0.11 seconds and over at 0.12.
    scheduler->advance(0.11);
    EXPECT_TRUE(cache.hasArmedSnapshot());
    scheduler->advance(0.01);
    EXPECT_FALSE(cache.hasArmedSnapshot());
}

TEST_F(TransientCaptureMonitorTest, ACommitExpiresAfterItsLifetime)
{
    openMenuByClick();
    monitor.handleFlagsChanged(control);
    monitor.preserveArmedSnapshotForCaptureHotkey();
    // Preserving the set does not lift the cache's limit of one second after arming, so at 1.2
    // seconds nothing is handed out, although the modifier was never released.
    scheduler->advance(1.2);
    EXPECT_FALSE(monitor.consumeArmedSnapshot().has_value());
}

TEST_F(TransientCaptureMonitorTest, AChangedChordDropsTheSetAndArmsAgainOnlyAfterEveryModifierIsUp)
{
    openMenuByClick();
    monitor.handleFlagsChanged(control);
    ASSERT_TRUE(cache.hasArmedSnapshot());
    monitor.handleFlagsChanged(control | shift);
    EXPECT_FALSE(cache.hasArmedSnapshot());
    monitor.handleFlagsChanged(control);
    EXPECT_FALSE(cache.hasArmedSnapshot()) << "releasing Shift does not arm again";
    EXPECT_EQ(freezes, 1);
    monitor.handleFlagsChanged(0);
    // All modifiers were up in between, so this press counts as a new one. The first arming used
    // up the candidate, which is why a second freeze is needed.
    monitor.handleFlagsChanged(control);
    EXPECT_TRUE(cache.hasArmedSnapshot()) << "the menu is still open: frozen live";
    EXPECT_EQ(freezes, 2);
}

TEST_F(TransientCaptureMonitorTest, EachSelectedModifierArmsAloneButNotTogether)
{
    selected = { GlobalTriggerModifier::control, GlobalTriggerModifier::option };
    // No click was made, so there is no candidate and each arming below takes a live freeze of the
    // open menu.
    input->transientWindows = { 7 };
    monitor.handleFlagsChanged(option);
    EXPECT_TRUE(cache.hasArmedSnapshot());
    // Both modifiers are selected, but holding them together counts as a changed chord, just as an
    // unselected extra modifier does, and drops the armed set.
    monitor.handleFlagsChanged(option | control);
    EXPECT_FALSE(cache.hasArmedSnapshot());
    monitor.handleFlagsChanged(0);
    monitor.handleFlagsChanged(control);
    EXPECT_TRUE(cache.hasArmedSnapshot());
}

TEST_F(TransientCaptureMonitorTest, AStaleOrForeignCandidateIsReplacedByALiveFreeze)
{
    openMenuByClick({ 7 });
    scheduler->advance(2.5); // expired
    monitor.handleFlagsChanged(control);
    EXPECT_EQ(freezes, 2);
    EXPECT_EQ(markerOf(monitor.consumeArmedSnapshot()), 2);

    // Without this release the next control press would not be a fresh one and would arm nothing.
    monitor.handleFlagsChanged(0);
    openMenuByClick({ 7 });
    // The click made freeze 3 for window 7. Window 9 is open when control goes down, so that
    // candidate does not match and freeze 4 is taken live.
    input->transientWindows = { 9 }; // closed, another opened from the keyboard
    monitor.handleFlagsChanged(control);
    EXPECT_EQ(markerOf(monitor.consumeArmedSnapshot()), 4);
}

TEST_F(TransientCaptureMonitorTest, NoMenuNoFreeze)
{
    monitor.handleFlagsChanged(control);
    EXPECT_EQ(freezes, 0);
    EXPECT_FALSE(cache.hasArmedSnapshot());
}

TEST_F(TransientCaptureMonitorTest, AFailedFreezeLeavesNothing)
{
    input->transientWindows = { 7 };
    TransientCaptureSnapshotMonitor::Collaborators failing = collaborators();
    failing.captureSnapshots = []() -> CaptureDisplaySnapshotSet { throw std::runtime_error("no screen"); };
    // A second monitor over the same cache, input and scheduler, differing only in the freeze that
    // throws. Neither the delayed look after a click nor the modifier press may let the exception
    // out, and neither may leave a candidate or an armed set behind.
    TransientCaptureSnapshotMonitor failingMonitor(cache, input, scheduler, failing);
    failingMonitor.scheduleCandidateCapture();
    scheduler->advance(0.04);
    EXPECT_FALSE(cache.candidate().has_value());
    failingMonitor.handleFlagsChanged(control);
    EXPECT_FALSE(cache.hasArmedSnapshot());
}

TEST_F(TransientCaptureMonitorTest, KeysReachTheShellOnlyWhileAMenuHoldsTheKeyboardUnderTheArmedModifier)
{
    input->transientWindows = { 7 };
    // Of the four keys only 39 meets all conditions. Key 38 comes first with no modifier and then
    // with no grab, and key 40 comes with Shift added to the chord.
    monitor.handleKeyPressed(38);
    monitor.handleFlagsChanged(control);
    monitor.handleKeyPressed(38); // no grab: the global key fires by itself
    monitor.handleFlagsChanged(0);
    input->grabbed = true;
    monitor.handleFlagsChanged(control);
    monitor.handleKeyPressed(39);
    monitor.handleFlagsChanged(control | shift);
    monitor.handleKeyPressed(40);
    EXPECT_EQ(keysReported, QList<quint32> { 39 });
}

TEST_F(TransientCaptureMonitorTest, AfterAChangedChordTheModifierAloneAgainStillBringsKeysButArmsNothing)
{
    input->transientWindows = { 7 };
    input->grabbed = true;
    monitor.handleFlagsChanged(control);
    monitor.handleFlagsChanged(control | shift);
    monitor.handleKeyPressed(38);
    // Two rules part here. Arming needs every modifier to have been up since the chord changed,
    // while passing keys on needs only the selected modifier to be held alone at that moment. Key
    // 39 is therefore reported although nothing is armed.
    monitor.handleFlagsChanged(control);
    monitor.handleKeyPressed(39);
    EXPECT_FALSE(cache.hasArmedSnapshot()) << "the capture freezes afresh";
    EXPECT_EQ(freezes, 1);
    monitor.handleFlagsChanged(control | shift);
    monitor.handleKeyPressed(40);
    // Shift alone is not a selected modifier, so key 41 is not passed on even though the keyboard
    // is still grabbed.
    monitor.handleFlagsChanged(shift);
    monitor.handleKeyPressed(41);
    EXPECT_EQ(keysReported, QList<quint32> { 39 });
}

TEST_F(TransientCaptureMonitorTest, AnyMenuHoldingTheKeyboardLetsKeysThroughButOnlyTheFrontmostOnesAreFrozen)
{
    input->grabbed = true;
    struct Case {
        const char* name;
        bool otherMenu;
        bool ownMenu;
        bool reported;
    };
    // The input's list of transient windows stays empty in all three cases, so the frontmost
    // application has no menu to freeze. A grab alone is not enough to pass keys on: some other
    // menu or one of our own must be open as well.
    const Case cases[] = {
        { "the window manager's or a back window's menu", true, false, true },
        { "this application's own menu", false, true, true },
        { "a grab without a menu (a remote desktop)", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keysReported.clear();
        input->otherMenu = c.otherMenu;
        ownMenu = c.ownMenu;
        monitor.handleFlagsChanged(control);
        monitor.handleKeyPressed(39);
        // Ends the modifier hold, so that the next case starts with a fresh press.
        monitor.handleFlagsChanged(0);
        // Qt compares two empty lists through memcmp with a null pointer, which UBSan rejects.
        if (c.reported) {
            EXPECT_EQ(keysReported, QList<quint32> { 39 });
        } else {
            EXPECT_TRUE(keysReported.isEmpty());
        }
    }
    EXPECT_EQ(freezes, 0) << "none of them is frozen early";
    EXPECT_FALSE(cache.hasArmedSnapshot());
}

TEST_F(TransientCaptureMonitorTest, StoppingForgetsEverythingAndCancelsTheWork)
{
    monitor.start();
    EXPECT_TRUE(input->started);
    openMenuByClick();
    monitor.handleFlagsChanged(control);
    monitor.stop();
    EXPECT_FALSE(input->started);
    EXPECT_FALSE(cache.hasArmedSnapshot());
    EXPECT_FALSE(cache.candidate().has_value());
    input->transientWindows = { 7 };
    monitor.handleFlagsChanged(0);
    // Stopping dropped the candidate, so this press arms from a live freeze. The handlers are
    // called directly and work although the input is stopped.
    monitor.handleFlagsChanged(control);
    EXPECT_TRUE(cache.hasArmedSnapshot()) << "the holding state was reset too";
}

TEST(CaptureTransientWindowDetector, TellsTheStackingBandOfAnX11Window)
{
    struct Case {
        bool overrideRedirect;
        QStringList types;
        std::optional<int> layer;
    };
    // The first type that is recognised decides: an unknown KDE type is passed over for the combo
    // type after it, and a normal type listed before a pop-up type gives 0. Docks, notifications
    // and desktops have no layer at all, and override-redirect does not change that for the
    // notification. With no type listed, override-redirect alone gives 101.
    const Case cases[] = {
        { false, {}, 0 },
        { false, { "_NET_WM_WINDOW_TYPE_NORMAL" }, 0 },
        { false, { "_NET_WM_WINDOW_TYPE_DIALOG" }, 0 },
        { true, {}, 101 },
        { true, { "_NET_WM_WINDOW_TYPE_TOOLTIP" }, 101 },
        { false, { "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU" }, 101 },
        { false, { "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_NORMAL" }, 101 },
        { false, { "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_COMBO" }, 101 },
        { false, { "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_POPUP_MENU" }, 0 },
        { false, { "_NET_WM_WINDOW_TYPE_DOCK" }, std::nullopt },
        { true, { "_NET_WM_WINDOW_TYPE_NOTIFICATION" }, std::nullopt },
        { false, { "_NET_WM_WINDOW_TYPE_DESKTOP" }, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureTransientWindowDetector::layer(c.overrideRedirect, c.types), c.layer)
            << c.overrideRedirect << " " << c.types.join(u',').toStdString();
}

TEST(CaptureTransientWindowDetector, FindsTheMenusOfTheFrontmostApplicationOnly)
{
    const qint64 own = 10;
    const QRect big(0, 0, 100, 100);
    // Each row gives window ID, owner process, layer, opacity and bounds, from front to back. The
    // order matters where no frontmost application is known.
    const QList<CaptureWindowDescriptor> windows {
        { 1, 10, 101, 1.0, big }, // our own menu
        { 2, 20, 101, 1.0, big }, // the editor's menu
        { 3, 20, 101, 1.0, QRect(0, 0, 7, 100) }, // too narrow
        { 4, 20, 101, 0.01, big }, // transparent
        { 5, 20, 0, 1.0, big }, // the editor's window
        { 6, 30, 150, 1.0, big }, // the terminal's pop-up
        { 7, std::nullopt, 101, 1.0, big }, // nobody's
        { 8, 30, 0, 1.0, big },
    };
    struct Case {
        std::optional<qint64> frontmost;
        QSet<quint32> ids;
    };
    // With no frontmost process given, window 5 is the first on layer 0, so its owner 20 is taken
    // and menu 2 is found. Our own process yields nothing even when it is frontmost, and process
    // 99 owns no window. Layer 150 counts as a menu layer as well as 101.
    const Case cases[] = {
        { 20, { 2 } },
        { 30, { 6 } },
        { own, {} },
        { std::nullopt, { 2 } }, // the owner of the first ordinary window
        { 99, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureTransientWindowDetector::transientWindowIDs(windows, c.frontmost, own), c.ids)
            << c.frontmost.value_or(-1);

    // Any other owner's menu shows, or nobody's; our own never counts as another's.
    EXPECT_TRUE(CaptureTransientWindowDetector::otherTransientWindowShown(windows, own));
    EXPECT_TRUE(CaptureTransientWindowDetector::otherTransientWindowShown({ windows[0], windows[6] }, own));
    // Leaves only our own menu, one too narrow, one nearly transparent and an ordinary window,
    // none of which counts as another's menu.
    EXPECT_FALSE(CaptureTransientWindowDetector::otherTransientWindowShown(
        { windows[0], windows[2], windows[3], windows[4] }, own));
}

} // namespace
