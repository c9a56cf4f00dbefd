#include "core/recording/RecordingSoundWatch.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

constexpr std::int64_t millis = 1'000'000;

} // namespace

TEST(RecordingSoundWatch, EveryActiveSourceMustDeliverBeforeTheRecordingMayBegin)
{
    RecordingSoundWatch watch(2);
    EXPECT_FALSE(watch.everyoneDelivered());
    watch.delivered(0, 10 * millis, 21 * millis);
    EXPECT_FALSE(watch.everyoneDelivered());
    EXPECT_TRUE(watch.isAwaited(0));
    EXPECT_FALSE(watch.isAwaited(1));
    // A source that went away is not waited for.
    watch.setActive(1, false);
    EXPECT_TRUE(watch.everyoneDelivered());
}

TEST(RecordingSoundWatch, AQuietSourceIsToldOnceASecondBeyondItsLongestBlock)
{
    struct Case {
        const char* name;
        std::int64_t block; // the last delivery
        std::int64_t lastDelivery; // -1: none at all
        std::int64_t at; // when the watch is asked
        bool quiet;
    };
    const Case cases[] = {
        { "short blocks, just delivered", 21 * millis, 900 * millis, 1000 * millis, false },
        { "short blocks, quiet 1.0 s", 21 * millis, 100 * millis, 1100 * millis, false },
        { "short blocks, quiet 1.2 s", 21 * millis, 100 * millis, 1300 * millis, true },
        { "two-second blocks between two of them", 2000 * millis, 2000 * millis, 3900 * millis, false },
        { "two-second blocks, one missing", 2000 * millis, 2000 * millis, 5100 * millis, true },
        { "never delivered, within a second of the first frame", 0, -1, 900 * millis, false },
        { "a two-second block in pieces, between two blocks", -168 * millis, 2000 * millis, 3900 * millis,
            false },
        { "never delivered, past a second", 0, -1, 1100 * millis, true },
    };
    for (const Case& c : cases) {
        RecordingSoundWatch watch(1);
        // Before the first frame nothing is quiet.
        EXPECT_TRUE(watch.newlyQuiet(10'000 * millis).empty()) << c.name;
        watch.watchFrom(0);
        // A negative block: twelve pieces of that length at once, as one block of two seconds.
        for (int piece = 0; c.lastDelivery >= 0 && piece < (c.block < 0 ? 12 : 1); ++piece)
            watch.delivered(0, c.lastDelivery, c.block < 0 ? -c.block : c.block);
        EXPECT_EQ(watch.newlyQuiet(c.at), c.quiet ? std::vector<int> { 0 } : std::vector<int> {}) << c.name;
        // Told once only.
        if (c.quiet) {
            EXPECT_TRUE(watch.newlyQuiet(c.at + 10'000 * millis).empty()) << c.name;
            // Nor waited for any more.
            EXPECT_FALSE(watch.isAwaited(0)) << c.name;
        }
    }
}

TEST(RecordingSoundWatch, ASourceWhoseSoundLandsNowhereIsToldAlthoughItDelivers)
{
    struct Case {
        const char* name;
        std::int64_t missing; // of the track handed on without the source
        bool quiet;
    };
    const Case cases[] = {
        { "all of it used", 0, false },
        { "a second missing", 1000 * millis, false },
        { "more than a second missing", 1100 * millis, true },
    };
    for (const Case& c : cases) {
        RecordingSoundWatch watch(2);
        watch.watchFrom(0);
        // Both deliver all along; the microphone's sound is stamped too far in the past to be used.
        for (std::int64_t at = 0; at <= 3000 * millis; at += 21 * millis) {
            watch.delivered(0, at, 21 * millis);
            watch.delivered(1, at, 21 * millis);
        }
        watch.missing(1, c.missing);
        EXPECT_EQ(watch.newlyQuiet(3000 * millis), c.quiet ? std::vector<int> { 1 } : std::vector<int> {})
            << c.name;
        // A source that went away is not told about.
        watch.setActive(0, false);
        watch.missing(0, 5000 * millis);
        EXPECT_TRUE(watch.newlyQuiet(3100 * millis).empty()) << c.name;
    }
}
