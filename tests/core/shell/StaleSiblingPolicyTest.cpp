#include "core/shell/StaleSiblingPolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Copy = StaleSiblingPolicy::RunningCopy;

TEST(StaleSiblingPolicy, QuitsEveryOtherCopyExceptThoseRunFromADistFolder)
{
    const QList<Copy> copies {
        { 100, QStringLiteral("/usr/bin/ombril") },
        { 200, QStringLiteral("/home/u/build/dist/ombril") },
        { 300, std::nullopt },
        { 400, QStringLiteral("/home/u/distant/ombril") },
        { 500, QStringLiteral("/home/u/x/../dist/ombril") },
        { 42, QStringLiteral("/usr/bin/ombril") },
        { 1, QStringLiteral("/usr/bin/ombril") },
    };
    EXPECT_EQ(StaleSiblingPolicy::staleProcessIds(copies, 42), (QList<qint64> { 100, 300, 400 }));
    EXPECT_TRUE(StaleSiblingPolicy::staleProcessIds({}, 42).isEmpty());
}
