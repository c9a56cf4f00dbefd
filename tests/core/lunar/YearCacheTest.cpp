/*
 * Checks that YearCache calls its builder once for a year, remembers a missing value as well as a
 * present one, and still answers rightly when asked for more years than its limit.
 */
#include "core/lunar/YearCache.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace quorvel;

TEST(YearCache, BuildsEachYearOnceAndRemembersYearsWithoutAValue)
{
    std::atomic<int> builds = 0;
    YearCache<int> cache([&](int year) -> std::optional<int> {
        ++builds;
        if (year < 0)
            return std::nullopt;
        return year * 2;
    });
    EXPECT_EQ(*cache.get(2025), 4050);
    EXPECT_EQ(*cache.get(2025), 4050);
    EXPECT_EQ(cache.get(-1), nullptr);
    EXPECT_EQ(cache.get(-1), nullptr);
    EXPECT_EQ(builds, 2);
}

TEST(YearCache, StartsOverWhenFullAndKeepsAnsweringRightly)
{
    int builds = 0;
    YearCache<int> cache(
        [&](int year) -> std::optional<int> {
            ++builds;
            return year;
        },
        2);
    for (const int year : { 1, 2, 3, 1, 2, 3 })
        EXPECT_EQ(*cache.get(year), year);
    // At most two of the three years can be kept, so the second round must build at least one
    // again.
    EXPECT_GT(builds, 3);
}
