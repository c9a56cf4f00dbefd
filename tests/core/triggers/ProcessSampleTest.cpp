/*
 * Feeds ProcessSample::parse two texts, a stat line and a line of times, and checks the state
 * flags and run time it reads, or that it returns nothing for malformed input.
 */
#include "core/triggers/ProcessSample.h"

#include <gtest/gtest.h>

using namespace quorvel;

// The first number of the second text is the run time, and the rest of that line does not change
// it. A state of T means stopped, while t means both stopped and traced.
TEST(ProcessSample, ReadsTheStateAfterTheNameAndTheTimeRun)
{
    struct Case {
        std::string_view stat;
        bool stopped;
        bool traced;
    };
    // A name may hold spaces and parentheses of its own.
    for (const Case& c : { Case { "4242 (ombril) S 1 4242", false, false },
             Case { "4242 (ombril) T 1 4242", true, false }, Case { "4242 (ombril) t 1 4242", true, true },
             Case { "4242 (a) T (b)) R 1", false, false }, Case { "4242 (x) R 1", false, false } }) {
        const std::optional<ProcessSample> sample = ProcessSample::parse(c.stat, "123456789 55 7\n");
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(sample) << c.stat;
        EXPECT_EQ(sample->stopped, c.stopped) << c.stat;
        EXPECT_EQ(sample->traced, c.traced) << c.stat;
        EXPECT_EQ(sample->runNanoseconds, 123456789u);
    }
}

TEST(ProcessSample, RefusesWhatTheKernelDoesNotWrite)
{
    // In order: a name without parentheses, no state after the name, no times at all, and a run
    // time that is not a number.
    EXPECT_FALSE(ProcessSample::parse("4242 ombril S", "1 2 3"));
    EXPECT_FALSE(ProcessSample::parse("4242 (ombril)", "1 2 3"));
    EXPECT_FALSE(ProcessSample::parse("4242 (ombril) S", ""));
    EXPECT_FALSE(ProcessSample::parse("4242 (ombril) S", "x 2 3"));
}
