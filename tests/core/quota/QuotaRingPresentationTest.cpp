#include "core/quota/QuotaRingPresentation.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {
QuotaSignal signalOf(QuotaProvider provider, std::optional<double> used, std::optional<std::int64_t> minutes,
    std::optional<double> weekly, QuotaSignalProvenance provenance = QuotaSignalProvenance::live)
{
    QuotaSignal signal;
    signal.provider = provider;
    signal.usedPercent = used;
    signal.windowMinutes = minutes;
    signal.weeklyUsedPercent = weekly;
    signal.provenance = provenance;
    return signal;
}
} // namespace

TEST(QuotaRingPresentation, RingsShowThePercentageLeftOfEachReading)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    const struct {
        const char* name;
        QList<QuotaSignal> signalList;
        QList<QuotaRing> rings;
        QString caption;
    } cases[] = {
        { "codex weekly", { signalOf(QuotaProvider::codexCLI, 90, 300, 37.5) }, { { 62, "wk", true } },
            "Codex" },
        { "claude with week", { signalOf(QuotaProvider::claudeCode, 20, 300, 50) },
            { { 80, "5h", true }, { 50, "wk", false } }, "Claude" },
        { "claude without short reading", { signalOf(QuotaProvider::claudeCode, std::nullopt, 300, 50) }, {},
            "" },
        { "short window in minutes", { signalOf(QuotaProvider::claudeCode, 0, 45, std::nullopt) },
            { { 100, "45m", true } }, "Claude" },
        { "no window", { signalOf(QuotaProvider::claudeCode, 150, std::nullopt, std::nullopt) },
            { { 0, "", true } }, "Claude" },
        { "cached codex after an empty claude",
            { signalOf(QuotaProvider::claudeCode, std::nullopt, 60, std::nullopt),
                signalOf(QuotaProvider::codexCLI, std::nullopt, std::nullopt, 0.4,
                    QuotaSignalProvenance::cached) },
            { { 100, "wk", true } }, "Codex · cached" },
        { "none", {}, {}, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotaRingPresentation::rings(c.signalList), c.rings) << c.name;
        EXPECT_EQ(QuotaRingPresentation::caption(c.signalList), c.caption) << c.name;
    }
}

TEST(QuotaRingPresentation, CaptionsFollowTheLanguage)
{
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    const QList<QuotaSignal> cached { signalOf(
        QuotaProvider::codexCLI, std::nullopt, std::nullopt, 10, QuotaSignalProvenance::cached) };
    const QList<QuotaRing> rings = QuotaRingPresentation::rings(cached);
    const QString caption = QuotaRingPresentation::caption(cached);
    L10n::setCurrent(ResolvedAppLanguage::english);
    ASSERT_EQ(rings.size(), 1);
    EXPECT_EQ(rings[0].caption, QStringLiteral("周"));
    EXPECT_EQ(caption, QStringLiteral("Codex · 缓存"));
}
