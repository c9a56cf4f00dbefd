/*
 * Checks how a list of quota readings is turned into the share of the week still left, from 0 to
 * 1.
 */
#include "core/quota/CodexWeeklyQuotaRefresh.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QuotaSignal reading(QuotaProvider provider, std::optional<double> weeklyUsed)
{
    QuotaSignal signal;
    signal.provider = provider;
    signal.weeklyUsedPercent = weeklyUsed;
    // Set on each reading to show that it has no influence: used by mistake, it would give 0.9,
    // which no case expects.
    signal.usedPercent = 10;
    return signal;
}

} // namespace

TEST(CodexWeeklyQuotaRefresh, TheFirstCodexReadingGivesTheWeekStillAvailable)
{
    // The share is one less the used percentage over 100, so 42 gives 0.58. Figures outside 0 to
    // 100 are clamped: 130 gives 0 and -10 gives 1.
    const struct {
        QList<QuotaSignal> signalList;
        std::optional<double> week;
    } cases[] = {
        { { reading(QuotaProvider::codexCLI, 42) }, 0.58 },
        { { reading(QuotaProvider::codexCLI, 130) }, 0.0 },
        { { reading(QuotaProvider::codexCLI, -10) }, 1.0 },
        { { reading(QuotaProvider::claudeCode, 20), reading(QuotaProvider::codexCLI, 75) }, 0.25 },
        // Only the first Codex reading counts, even without a weekly figure.
        { { reading(QuotaProvider::codexCLI, std::nullopt), reading(QuotaProvider::codexCLI, 50) },
            std::nullopt },
        { { reading(QuotaProvider::claudeCode, 20) }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<double> week = CodexWeeklyQuotaRefresh::apply(c.signalList);
        ASSERT_EQ(week.has_value(), c.week.has_value());
        if (week) {
            EXPECT_NEAR(*week, *c.week, 1e-9);
        }
    }
}
