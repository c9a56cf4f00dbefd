/*
 * Checks the geometry and wording of the panel footer, where metrics are drawn as columns of dots
 * after optional rings. A snapshot gives a list of metrics, with no column for a missing reading,
 * and the number of rings gives the start of the block; start and count then fix the hit areas and
 * the end, from which the separator and waveform are placed. Titles and labels depend on the
 * process-wide language, so tests that compare them set it first. Warnings and highlighting are
 * separate rules over a single metric.
 */
#include "core/status/PanelDataFooterLayout.h"
#include "core/l10n/L10n.h"
#include "core/status/PanelDataFooterAccentPolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;
namespace Layout = PanelDataFooterLayout;

namespace {
// All five metrics with dots have a value, so a test can take some away to see columns disappear.
SystemStatsSnapshot fullSnapshot()
{
    SystemStatsSnapshot snapshot;
    snapshot.cpu = 0.42;
    snapshot.memory = 0.5;
    snapshot.gpu = 0.1;
    snapshot.disk = 0.7;
    snapshot.battery = 0.9;
    snapshot.batteryCharging = false;
    return snapshot;
}
} // namespace

TEST(PanelDataFooterLayout, FiveMetricsWithoutRingsStartAtTwoAndAre58Apart)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    const QList<FooterDotMetric> metrics = Layout::dotMetrics(fullSnapshot());
    ASSERT_EQ(metrics.size(), 5);
    EXPECT_EQ(metrics[1].title, QStringLiteral("RAM"));
    const double start = Layout::dotMetricsStartX(0, std::nullopt);
    EXPECT_EQ(start, 2);
    const QList<FooterMetricHitRect> rects = Layout::metricHitRects(metrics, start, 48);
    // A hit area begins 5 before its column, so the first is at 2 - 5 = -3, and the next ones
    // follow in steps of 58. At 52 wide they leave gaps of 6: the first ends at 49 and the second
    // begins at 55.
    const double lefts[] = { -3, 55, 113, 171, 229 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rects[i].rect, QRectF(lefts[i], 0, 52, 48)) << i;
        // The areas must be in the order of resourceMetrics, or a click would reach the wrong
        // metric.
        EXPECT_EQ(rects[i].metric, Layout::resourceMetrics[i]);
    }
    // The separator after the block sits at its end + 6; the waveform begins 26 after the end.
    EXPECT_EQ(Layout::dotMetricsEndX(start, 5) + 6, 288);
    // Five columns from 2 end at 282, because the last one lacks the 10 of space after it: 2 + 5 *
    // 58 - 10. Adding 26 gives 308.
    EXPECT_EQ(Layout::dotMetricsEndX(start, 5) + Layout::separatorAdvance, 308);
    // Without columns the block has no width, so that missing space must not be subtracted.
    EXPECT_EQ(Layout::dotMetricsEndX(start, 0), start);
}

TEST(PanelDataFooterLayout, RingsPushTheDotMetricsRight)
{
    EXPECT_EQ(Layout::firstRingCentreX(std::nullopt), 16);
    // Two rings put the start 90 after the first ring's centre at 16. In the next check one ring
    // puts it 52 after a centre at 58, so the second ring takes up 38.
    EXPECT_EQ(Layout::dotMetricsStartX(2, std::nullopt), 106);
    EXPECT_EQ(Layout::dotMetricsStartX(1, 30.0), 30 + 42 + 38);
    EXPECT_EQ(Layout::firstRingCentreX(30.0), 2 + 30 + 12 + 14);
}

TEST(PanelDataFooterLayout, AMissingReadingLeavesNoColumn)
{
    // Titles are translated while dotMetrics runs and then kept as text, so the second title is
    // still Chinese after the language changes.
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    SystemStatsSnapshot snapshot = fullSnapshot();
    snapshot.gpu.reset();
    snapshot.battery.reset();
    snapshot.batteryCharging.reset();
    const QList<FooterDotMetric> metrics = Layout::dotMetrics(snapshot);
    // Set back before the ASSERT, which could leave the test early and pass Chinese on to later
    // ones.
    L10n::setCurrent(ResolvedAppLanguage::english);
    ASSERT_EQ(metrics.size(), 3);
    EXPECT_EQ(metrics[0], (FooterDotMetric { StatsMetric::cpu, QStringLiteral("CPU"), 0.42 }));
    EXPECT_EQ(metrics[1].title, QStringLiteral("内存"));
    EXPECT_EQ(metrics[2].metric, StatsMetric::disk);
    // The gaps close up, so three columns end at 2 + 3 * 58 - 10 = 166, and 26 more gives 192.
    EXPECT_EQ(Layout::dotMetricsEndX(2, 3) + Layout::separatorAdvance, 192);
}

TEST(PanelDataFooterLayout, DotsFillByTenthsAndALowBatteryWarnsUnlessCharging)
{
    // The value times ten is rounded and held between 0 and 10: 0.05 gives 0.5 and fills one dot,
    // 0.04 gives 0.4 and fills none.
    const struct {
        double value;
        int filled;
    } dots[] = { { 0.05, 1 }, { 0.04, 0 }, { 1.0, 10 }, { 0, 0 }, { 1.7, 10 }, { -0.2, 0 } };
    for (const auto& c : dots)
        EXPECT_EQ(Layout::filledDotCount(c.value), c.filled) << c.value;

    // An unknown charging state is treated like not charging, so the warning still appears.
    EXPECT_TRUE(Layout::isWarning(StatsMetric::battery, 0.15, std::nullopt));
    EXPECT_TRUE(Layout::isWarning(StatsMetric::battery, 0.15, false));
    EXPECT_FALSE(Layout::isWarning(StatsMetric::battery, 0.15, true));
    // 0.2 is no longer low, and on the next line a low processor value does not warn, since little
    // load is no problem.
    EXPECT_FALSE(Layout::isWarning(StatsMetric::battery, 0.2, false));
    EXPECT_FALSE(Layout::isWarning(StatsMetric::cpu, 0.1, false));
}

TEST(PanelDataFooterLayout, ButtonsAreLabelledWithTheResourceWindowExceptBattery)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    // The label names the window that the button opens for the resource; the battery has its name
    // alone.
    EXPECT_EQ(Layout::accessibilityLabel(StatsMetric::cpu), QStringLiteral("CPU · Resource Management"));
    EXPECT_EQ(Layout::accessibilityLabel(StatsMetric::battery), QStringLiteral("Battery"));
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(Layout::accessibilityLabel(StatsMetric::memory), QStringLiteral("内存 · 资源管理"));
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(PanelDataFooterAccentPolicy, OnlyTheHoveredResourceMetricIsHighlighted)
{
    using PanelDataFooterAccentPolicy::resourceMetricIsHighlighted;
    EXPECT_TRUE(resourceMetricIsHighlighted(StatsMetric::memory, StatsMetric::memory));
    EXPECT_FALSE(resourceMetricIsHighlighted(StatsMetric::cpu, StatsMetric::memory));
    EXPECT_FALSE(resourceMetricIsHighlighted(StatsMetric::cpu, std::nullopt));
    // The network is hovered here and still not highlighted, because it is not one of the resource
    // metrics: equality alone is not enough.
    EXPECT_FALSE(resourceMetricIsHighlighted(StatsMetric::network, StatsMetric::network));
}
