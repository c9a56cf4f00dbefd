/*
 * Checks which thread states in a stat line count as running or waiting for the disk: R and D do,
 * while S, T, t and Z do not, and a line without a readable state gives false.
 */
#include "core/triggers/ThreadStat.h"

#include <gtest/gtest.h>

using namespace quorvel;

// In "4242 (a) R (b)) S 1" the R belongs to the name and S is the state, so the answer is false.
TEST(ThreadStat, ARunningThreadOrOneWaitingForTheDiskComesBack)
{
    struct Case {
        std::string_view stat;
        bool comesBack;
    };
    // A name may hold spaces and parentheses of its own; the state follows the last ')'.
    for (const Case& c : { Case { "4242 (ombril) R 1 4242", true }, Case { "4242 (ombril) D 1 4242", true },
             Case { "4242 (ombril) S 1 4242", false }, Case { "4242 (ombril) T 1 4242", false },
             Case { "4242 (ombril) t 1 4242", false }, Case { "4242 (ombril) Z 1 4242", false },
             Case { "4242 (a) R (b)) S 1", false }, Case { "4242 (a) S (b)) D 1", true },
             Case { "4242 (two words) R 1", true }, Case { "4242 ombril R", false },
             Case { "4242 (ombril)", false }, Case { "4242 (ombril) ", false }, Case { "", false } })
        EXPECT_EQ(ThreadStat::isRunningOrWaitingForDisk(c.stat), c.comesBack) << c.stat;
}
