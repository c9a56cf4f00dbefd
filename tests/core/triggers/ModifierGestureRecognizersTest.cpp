/*
 * Runs whole gestures through the single-tap and double-tap recognizers and counts what they
 * report. Each row plays a script of flag changes, other input and own hotkeys at given seconds
 * into a new fixture, whose callbacks record the outcome. A single tap is reported after its
 * resolution window has run out, which the fixture does by hand; a double tap is reported without
 * such a step. Times must not go back within a script, since holds and gaps are measured between
 * the calls.
 */
#include "core/triggers/ModifierDoubleTapRecognizer.h"
#include "core/triggers/ModifierTapRecognizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

// Left Super (the trigger modifier "control") as the X11 adapter reports it.
constexpr ModifierFlagWord superLeft = ModifierFlags::control | 0x1;
// Super again, with another side bit, so that the two Super keys can be told apart.
constexpr ModifierFlagWord superRight = ModifierFlags::control | 0x2000;
constexpr ModifierFlagWord ctrlLeft = ModifierFlags::command | 0x8;
constexpr ModifierFlagWord shiftLeft = ModifierFlags::shift | 0x2;

// A single-tap recognizer whose resolution window is run by hand.
struct TapFixture {
    int taps = 0;
    bool resolutionPending = false;
    // The callbacks schedule the window, cancel it and count the tap. They hold a pointer to this
    // fixture, so it must stay where it was built, and the fields they use are declared first so
    // that they exist before the recognizer.
    ModifierTapRecognizer recognizer { GlobalTriggerModifierSet { GlobalTriggerModifier::control }, 0.3,
        { [this] { resolutionPending = true; }, [this] { resolutionPending = false; }, [this] { ++taps; } } };

    // Plays the end of the resolution window. A window that was cancelled or never started must
    // not reach the recognizer, and the flag is cleared first so that a window scheduled during
    // the call would remain pending.
    void elapse()
    {
        if (resolutionPending) {
            resolutionPending = false;
            recognizer.resolutionWindowElapsed();
        }
    }
};

} // namespace

TEST(ModifierTapRecognizer, OpensOnALoneShortTapAfterTheResolutionWindow)
{
    struct Case {
        const char* name;
        std::function<void(TapFixture&)> gesture;
        int taps;
    };
    const std::vector<Case> cases {
        { "lone tap",
            [](TapFixture& f) {
                // Held for 0.2 s, under the limit of 0.3 s.
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            1 },
        { "held too long",
            [](TapFixture& f) {
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                f.recognizer.flagsChanged(0, 1.35, false);
            },
            0 },
        { "a key during the hold",
            [](TapFixture& f) {
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                // Any other input during the hold makes the modifier part of a chord, even when
                // the release comes in time.
                f.recognizer.otherInput();
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            0 },
        { "a key already down at the press",
            [](TapFixture& f) {
                // The last argument tells that another key is already down, which spoils the tap
                // from its start.
                f.recognizer.flagsChanged(superLeft, 1.0, true);
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            0 },
        { "shift joins the hold",
            [](TapFixture& f) {
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                // Shift comes and goes within a hold of 0.2 s in all. Its release does not make
                // the tap good again.
                f.recognizer.flagsChanged(superLeft | shiftLeft, 1.05, false);
                f.recognizer.flagsChanged(superLeft, 1.1, false);
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            0 },
        { "own hotkey right after the release",
            [](TapFixture& f) {
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                f.recognizer.flagsChanged(0, 1.2, false);
                // The tap is already a candidate here, and the hotkey arrives before the window
                // ends, so it cancels what the release scheduled.
                f.recognizer.noteOwnHotkeyFired(1.22);
            },
            0 },
        { "released within 0.4 s of an own hotkey",
            [](TapFixture& f) {
                // The hotkey comes before the press, but the release at 1.2 is just 0.3 s after
                // it, within the 0.4 s in which a tap is still taken as part of the chord.
                f.recognizer.noteOwnHotkeyFired(0.9);
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            0 },
        { "a synthetic press without side bits",
            [](TapFixture& f) {
                // The flag is set without a side bit and no key is reported down, so nothing shows
                // that a real key was pressed.
                f.recognizer.flagsChanged(ModifierFlags::control, 1.0, false);
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            0 },
        { "an unselected modifier is ignored",
            [](TapFixture& f) {
                f.recognizer.flagsChanged(ctrlLeft, 1.0, false);
                f.recognizer.flagsChanged(0, 1.2, false);
            },
            0 },
        { "fn sequence blocks until settled",
            [](TapFixture& f) {
                // The function flag marks a foreign sequence. The second tap is short and clean,
                // but it starts 0.1 s after the release at 1.1, before things have settled, so it
                // is blocked as well.
                f.recognizer.flagsChanged(superLeft | ModifierFlags::function, 1.0, false);
                f.recognizer.flagsChanged(0, 1.1, false);
                f.recognizer.flagsChanged(superLeft, 1.2, false);
                f.recognizer.flagsChanged(0, 1.3, false);
            },
            0 },
    };
    for (const Case& each : cases) {
        TapFixture fixture;
        each.gesture(fixture);
        // Run for every row, so that a count of zero means the tap was refused and not merely left
        // waiting.
        fixture.elapse();
        EXPECT_EQ(fixture.taps, each.taps) << each.name;
    }
}

namespace {

// Records each double tap with its modifier and side. The recognizer asks for the excluded set
// through a callback, so a test can set it after construction. As in the other fixture, the
// callbacks point to this object, so it must not be moved.
struct DoubleTapFixture {
    GlobalTriggerModifierSet excluded;
    std::vector<std::pair<GlobalTriggerModifier, DoubleTapSide>> fired;
    ModifierDoubleTapRecognizer recognizer { [this] { return excluded; },
        [this](GlobalTriggerModifier modifier, DoubleTapSide side) { fired.emplace_back(modifier, side); } };

    // A whole tap, ending with no modifier held. Scripts in which something happens during the
    // hold call flagsChanged themselves.
    void tap(ModifierFlagWord flags, double down, double up)
    {
        recognizer.flagsChanged(flags, down, false);
        recognizer.flagsChanged(0, up, false);
    }
};

using Fired = std::vector<std::pair<GlobalTriggerModifier, DoubleTapSide>>;

} // namespace

TEST(ModifierDoubleTapRecognizer, RunsOnceForTwoTapsOfOneKeyAndNeverAcrossInterference)
{
    struct Case {
        const char* name;
        GlobalTriggerModifierSet excluded;
        std::function<void(DoubleTapFixture&)> gesture;
        Fired fired;
    };
    const Fired ctrlLeftFire { { GlobalTriggerModifier::command, DoubleTapSide::left } };
    const std::vector<Case> cases {
        { "left ctrl twice", {},
            [](DoubleTapFixture& f) {
                // The releases at 1.1 and 1.4 are 0.3 s apart, near enough for a pair. Many rows
                // below keep these times, so that only the interference can stop the fire.
                f.tap(ctrlLeft, 1.0, 1.1);
                f.tap(ctrlLeft, 1.3, 1.4);
            },
            ctrlLeftFire },
        { "left then right super", {},
            [](DoubleTapFixture& f) {
                f.tap(superLeft, 1.0, 1.1);
                // Both presses set the same modifier flag; the side bit alone keeps them from
                // pairing.
                f.tap(superRight, 1.3, 1.4);
            },
            {} },
        { "releases 0.5 s apart", {},
            [](DoubleTapFixture& f) {
                f.tap(ctrlLeft, 1.0, 1.1);
                // Each tap is good, but the releases at 1.1 and 1.6 are too far apart.
                f.tap(ctrlLeft, 1.5, 1.6);
            },
            {} },
        { "an excluded modifier", { GlobalTriggerModifier::control },
            [](DoubleTapFixture& f) {
                f.tap(superLeft, 1.0, 1.1);
                f.tap(superLeft, 1.3, 1.4);
            },
            {} },
        { "keys typed between the taps do not cancel", {},
            [](DoubleTapFixture& f) {
                f.tap(ctrlLeft, 1.0, 1.1);
                // Typing while the modifier is up leaves the first tap waiting. The next row shows
                // the same call during a hold, where it spoils the tap.
                f.recognizer.otherKeyInput();
                f.tap(ctrlLeft, 1.3, 1.4);
            },
            ctrlLeftFire },
        { "a key during the second hold", {},
            [](DoubleTapFixture& f) {
                f.tap(ctrlLeft, 1.0, 1.1);
                f.recognizer.flagsChanged(ctrlLeft, 1.3, false);
                f.recognizer.otherKeyInput();
                f.recognizer.flagsChanged(0, 1.4, false);
            },
            {} },
        { "a click between the taps", {},
            [](DoubleTapFixture& f) {
                f.tap(ctrlLeft, 1.0, 1.1);
                // Unlike a typed key, a click between the taps drops the waiting one.
                f.recognizer.pointerInput();
                f.tap(ctrlLeft, 1.3, 1.4);
            },
            {} },
        { "own hotkey between the taps", {},
            [](DoubleTapFixture& f) {
                f.tap(ctrlLeft, 1.0, 1.1);
                // The first tap belonged to an own chord, so it must not pair with the one after
                // it.
                f.recognizer.ownHotkeyFired();
                f.tap(ctrlLeft, 1.3, 1.4);
            },
            {} },
        { "own chord told while its modifier is held: that press is no first tap", {},
            [](DoubleTapFixture& f) {
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                // The press under way is spoiled, so its release at 1.05 starts no pair. Otherwise
                // the tap released at 1.3, 0.25 s later, would complete one.
                f.recognizer.ownHotkeyFired();
                f.recognizer.flagsChanged(0, 1.05, false);
                f.tap(superLeft, 1.2, 1.3);
            },
            {} },
        { "own chord told after its modifier was let go: the next two taps run", {},
            [](DoubleTapFixture& f) {
                f.recognizer.flagsChanged(superLeft, 1.0, false);
                f.recognizer.otherKeyInput();
                f.recognizer.flagsChanged(0, 1.01, false);
                // The report comes late, after the release. It may drop what is waiting but must
                // not spoil the next press, so the taps released at 1.3 and 1.5 still make a pair.
                f.recognizer.ownHotkeyFired();
                f.tap(ctrlLeft, 1.2, 1.3);
                f.tap(ctrlLeft, 1.4, 1.5);
            },
            ctrlLeftFire },
        { "shift pressed while ctrl is held; ctrl again before shift is released", {},
            [](DoubleTapFixture& f) {
                f.recognizer.flagsChanged(ctrlLeft, 1.0, false);
                f.recognizer.flagsChanged(ctrlLeft | shiftLeft, 1.05, false);
                // Ctrl is let go while shift stays down, then pressed again at 1.1. Neither press
                // was alone, so neither counts. If the second did, its release at 1.15 would pair
                // with the tap released at 1.4.
                f.recognizer.flagsChanged(shiftLeft, 1.08, false);
                f.recognizer.flagsChanged(shiftLeft | ctrlLeft, 1.1, false);
                f.recognizer.flagsChanged(0, 1.15, false);
                f.tap(ctrlLeft, 1.3, 1.4);
            },
            {} },
        { "three taps fire once", {},
            [](DoubleTapFixture& f) {
                // The first two taps fire and are used up, so the third has no partner.
                f.tap(ctrlLeft, 1.0, 1.1);
                f.tap(ctrlLeft, 1.2, 1.3);
                f.tap(ctrlLeft, 1.4, 1.5);
            },
            ctrlLeftFire },
    };
    for (const Case& each : cases) {
        DoubleTapFixture fixture;
        // Set before the gesture runs, so the recognizer sees the exclusion from its first event
        // on.
        fixture.excluded = each.excluded;
        each.gesture(fixture);
        EXPECT_EQ(fixture.fired, each.fired) << each.name;
    }
}
