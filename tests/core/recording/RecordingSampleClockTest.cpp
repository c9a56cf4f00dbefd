#include "core/recording/RecordingSampleClock.h"

#include <gtest/gtest.h>

using namespace quorvel;

constexpr std::int64_t millisecond = 1'000'000;

TEST(RecordingSampleClock, TheFirstAnchorSettlesWithTheNextAnswerAndTheCountFollowsIt)
{
    RecordingSampleClock clock(1000);
    EXPECT_FALSE(clock.isAnchored());
    // Placed by an answer, but not settled by the same one.
    clock.observe(400 * millisecond, true);
    ASSERT_TRUE(clock.isAnchored());
    EXPECT_FALSE(clock.isSettled());
    EXPECT_EQ(clock.next(), 400 * millisecond);
    clock.advance(250);
    EXPECT_EQ(clock.next(), 650 * millisecond);
    // The timing carried forward settles nothing.
    clock.observe(650 * millisecond, false);
    EXPECT_FALSE(clock.isSettled());
    // The settling answer keeps a count that agrees with it and places one that does not.
    clock.observe(680 * millisecond, true);
    EXPECT_TRUE(clock.isSettled());
    EXPECT_EQ(clock.next(), 650 * millisecond);
    RecordingSampleClock late(1000);
    late.observe(400 * millisecond, true);
    late.advance(250);
    late.observe(2650 * millisecond, true);
    EXPECT_TRUE(late.isSettled());
    EXPECT_EQ(late.next(), 2650 * millisecond);
    // A new stream waits for its own timing.
    clock.reset();
    EXPECT_FALSE(clock.isAnchored());
    EXPECT_FALSE(clock.isSettled());
}

TEST(RecordingSampleClock, ACountFarAheadOrBehindItsTimingIsPlacedAnewAndJitterIsNot)
{
    struct Case {
        const char* name;
        std::int64_t firstTiming; // the settled anchor; 200 samples of 1 ms are read after it
        std::int64_t laterTiming; // when the timing then says the next sample was recorded
        std::int64_t next; // where the next sample is placed
    };
    const Case cases[] = {
        { "in step", 1000, 1200, 1200 },
        { "timing a little late (count ahead)", 1000, 1200 - 450, 1200 },
        { "timing early (count behind)", 1000, 1200 + 900, 1200 },
        { "a source handing over what it recorded long before", 1000, 1200 - 800, 400 },
        { "two seconds the server dropped while the reader was starved", 1000, 3200, 3200 },
        { "an anchor three seconds in the past after slow answers", 1000 - 3000, 1200, 1200 },
        { "an anchor one and a half seconds in the past", 1000 - 1500, 1200, 1200 },
    };
    for (const Case& c : cases) {
        RecordingSampleClock clock(1000);
        clock.observe(c.firstTiming * millisecond, true);
        clock.observe(c.firstTiming * millisecond, true);
        ASSERT_TRUE(clock.isSettled()) << c.name;
        clock.advance(200);
        clock.observe(c.laterTiming * millisecond, true);
        EXPECT_EQ(clock.next(), c.next * millisecond) << c.name;
        // Read on in step with the timing: nothing moves any more.
        clock.advance(100);
        clock.observe(c.laterTiming * millisecond + 100 * millisecond, false);
        EXPECT_EQ(clock.next(), (c.next + 100) * millisecond) << c.name;
    }
}
