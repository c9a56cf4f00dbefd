/*
 * Checks the age limit for reusing a stored stats sample: it is offered only when both the sample
 * and its time are known and it is between zero and thirty seconds old.
 */
#include "core/status/PanelStatsPresentationPolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(PanelStatsPresentationPolicy, OffersOnlyASampleAtMostThirtySecondsOld)
{
    constexpr quint64 second = 1'000'000'000ULL;
    constexpr quint64 now = 1000 * second;
    SystemStatsSnapshot sample;
    sample.cpu = 0.42;
    struct Case {
        const char* name;
        std::optional<SystemStatsSnapshot> snapshot;
        std::optional<quint64> sampledAt;
        bool offered;
    };
    // Times are unsigned nanoseconds, so both sides of the limit are tested one unit apart. For a
    // stamp after now, the plain difference would wrap round to a huge age instead of going
    // negative.
    const Case cases[] = {
        { "taken just now", sample, now, true },
        { "exactly thirty seconds old", sample, now - 30 * second, true },
        { "a moment older", sample, now - 30 * second - 1, false },
        { "stamped after now", sample, now + 1, false },
        { "no time", sample, std::nullopt, false },
        { "no sample", std::nullopt, now, false },
    };
    for (const Case& c : cases) {
        const std::optional<SystemStatsSnapshot> offered
            = PanelStatsPresentationPolicy::cachedSnapshot(c.snapshot, c.sampledAt, now);
        EXPECT_EQ(offered.has_value(), c.offered) << c.name;
        if (offered) {
            EXPECT_EQ(offered->cpu, 0.42) << c.name;
        }
    }
}
