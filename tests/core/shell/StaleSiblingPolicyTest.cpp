/*
 * Checks which running copies a new launch should ask to quit, given their process ids, program
 * paths and lock state, along with its own id.
 */
#include "core/shell/StaleSiblingPolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Copy = StaleSiblingPolicy::RunningCopy;

// A copy that holds no instance lock is a launch waiting to hand its request over: never asked.
TEST(StaleSiblingPolicy, QuitsEveryOtherCopyHoldingAnInstanceExceptThoseRunFromADistFolder)
{
    // 200 and 500 run from "dist", the latter once ".." is folded; "distant" in 400 is another
    // name. 300 has no known path and still counts, while 42 is the caller and 1 is never picked.
    const QList<Copy> copies {
        { 100, QStringLiteral("/usr/bin/ombril"), true },
        { 200, QStringLiteral("/home/u/build/dist/ombril"), true },
        { 300, std::nullopt, true },
        { 400, QStringLiteral("/home/u/distant/ombril"), true },
        { 500, QStringLiteral("/home/u/x/../dist/ombril"), true },
        { 42, QStringLiteral("/usr/bin/ombril"), true },
        { 1, QStringLiteral("/usr/bin/ombril"), true },
        { 600, QStringLiteral("/usr/bin/ombril"), false },
        { 700, std::nullopt, false },
    };
    EXPECT_EQ(StaleSiblingPolicy::staleProcessIds(copies, 42), (QList<qint64> { 100, 300, 400 }));
    EXPECT_TRUE(StaleSiblingPolicy::staleProcessIds({}, 42).isEmpty());
}
