/*
 * Checks that key events are timed by the 32-bit millisecond stamps they carry, and that keys the
 * program sent itself are told apart from the user's. Stamps go through an EventTimeline, which
 * turns them into seconds, and those seconds drive a ModifierTapRecognizer, so the second test
 * covers the two together. Timeline, recognizer and ledger all remember earlier calls, so each
 * table row builds its own and feeds it in order.
 */
#include "core/triggers/EventTimeline.h"
#include "core/triggers/InjectedKeyLedger.h"
#include "core/triggers/ModifierDoubleTapRecognizer.h"
#include "core/triggers/ModifierTapRecognizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

TEST(EventTimeline, StampsBecomeRisingSecondsAcrossTheWrap)
{
    struct Case {
        const char* name;
        std::vector<quint32> stamps;
        std::vector<double> seconds;
    };
    // Seconds go on past the wrap: 0xFFFFFF00 is 4294967040 ms, and 0x64 after it counts as 2^32 +
    // 100 = 4294967396 ms. A stamp is placed close to the ones before it, so 0xFFFFFFF0 after 0x10
    // is 16 ms before zero and gives -0.016, not a jump of 49 days.
    const Case cases[] = {
        { "in order", { 1000, 1300, 1750 }, { 1.0, 1.3, 1.75 } },
        { "another device a little late", { 5000, 4990, 5010 }, { 5.0, 4.99, 5.01 } },
        { "the 32-bit clock wraps", { 0xFFFFFF00u, 0x00000064u }, { 4294967.04, 4294967.396 } },
        { "a late event from before the wrap", { 0x00000010u, 0xFFFFFFF0u }, { 0.016, -0.016 } },
    };
    for (const Case& row : cases) {
        EventTimeline timeline;
        for (std::size_t index = 0; index < row.stamps.size(); ++index)
            EXPECT_NEAR(timeline.seconds(row.stamps[index]), row.seconds[index], 1e-9)
                << row.name << " #" << index;
    }
}

// The flag changes carry the server's stamps; when they are read does not matter.
TEST(EventTimeline, TapsAreTimedByTheStampsNotByWhenTheyWereRead)
{
    // The low bit tells which side the key is on; a press without side bits would not count as a
    // tap.
    constexpr ModifierFlagWord superLeft = ModifierFlags::control | 0x1;
    struct Case {
        const char* name;
        quint32 pressStamp;
        quint32 releaseStamp;
        int taps;
    };
    const Case cases[] = {
        { "a quick tap read after a two-second stall", 10000, 10120, 1 },
        { "a 1.5 s hold read at once after a stall", 20000, 21500, 0 },
        { "a hold just over the limit", 30000, 30310, 0 },
    };
    for (const Case& row : cases) {
        int taps = 0;
        bool pending = false;
        // The callbacks start the resolution window, cancel it and report the tap, in that order.
        // 0.3 is the longest hold in seconds: stamps 10000 and 10120 make 0.12 s, a tap, while
        // 30000 and 30310 make 0.31 s, none.
        ModifierTapRecognizer recognizer(GlobalTriggerModifierSet { GlobalTriggerModifier::control }, 0.3,
            { [&] { pending = true; }, [&] { pending = false; }, [&] { ++taps; } });
        EventTimeline timeline;
        // Both events are read in the same moment, whatever their stamps say.
        recognizer.flagsChanged(superLeft, timeline.seconds(row.pressStamp), false);
        recognizer.flagsChanged(0, timeline.seconds(row.releaseStamp), false);
        // A short tap is only a candidate until the window runs out, so the test ends the window
        // by hand where a timer would.
        if (pending)
            recognizer.resolutionWindowElapsed();
        EXPECT_EQ(taps, row.taps) << row.name;
    }
}

TEST(InjectedKeyLedger, OnlyAKeyWeSentWithinASecondIsOurs)
{
    struct Case {
        const char* name;
        quint32 eventKey;
        bool eventDown;
        double readAt;
        bool own;
    };
    const Case cases[] = {
        { "the key we sent, read at once", 55, true, 10.05, true },
        { "its release", 55, false, 10.06, true },
        { "another key", 37, true, 10.05, false },
        { "read too late", 55, true, 11.5, false },
        { "read before we sent it", 55, true, 9.5, false },
    };
    // Press and release are both noted, so a match needs the same key and the same direction. The
    // age is the reading time less the sending time: 10.05 gives 0.05 s and matches, 11.5 gives
    // 1.5 s and is too old, and 9.5 lies before the sending.
    for (const Case& row : cases) {
        InjectedKeyLedger ledger;
        ledger.noteSent(55, true, 10.0);
        ledger.noteSent(55, false, 10.01);
        EXPECT_EQ(ledger.takeOwn(row.eventKey, row.eventDown, row.readAt), row.own) << row.name;
    }
    // A match uses up its entry, so a second press of the same key 0.1 s later counts as the
    // user's.
    InjectedKeyLedger once;
    once.noteSent(133, true, 1.0);
    EXPECT_TRUE(once.takeOwn(133, true, 1.1));
    EXPECT_FALSE(once.takeOwn(133, true, 1.2)) << "each key sent is ours once";
}
