/*
 * Checks how raw readings become the text and symbols shown for system stats. Two small helpers
 * first turn pairs of counters into a busy fraction and a byte rate; the formatter then makes
 * labels from such values. Plain labels take the width they need, while fixed ones are padded to
 * four characters so the menu bar does not shift. Segments, title and detail line are put together
 * from these labels and leave out values the snapshot lacks.
 */
#include "core/status/SystemStatsFormatter.h"
#include "core/status/CPUTickReading.h"

#include <gtest/gtest.h>

using namespace quorvel;
namespace F = quorvel::SystemStatsFormatter;

namespace {
// U+2007 is the figure space, as wide as a digit, so a padded label keeps its width when a digit
// appears or goes.
const QString fs = QString(QChar(0x2007));
QString pad(int n)
{
    return QString(n, QChar(0x2007));
}
} // namespace

TEST(CPUTickReading, BusyFractionOnlyWhenTheCountersMovedForward)
{
    struct Case {
        CPUTickReading older, newer;
        std::optional<double> expected;
    };
    // The fraction is the busy difference over the total difference: (60 - 10) / (200 - 100) =
    // 0.5. An unchanged busy count is a valid 0, but a total that stands still would divide by
    // zero.
    const Case cases[] = {
        { { 10, 100 }, { 60, 200 }, 0.5 }, { { 10, 100 }, { 10, 200 }, 0.0 },
        { { 10, 100 }, { 20, 100 }, std::nullopt }, // total stood still
        { { 10, 100 }, { 5, 200 }, std::nullopt }, // busy went back
        { { 10, 100 }, { 20, 50 }, std::nullopt }, // total went back
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPUTickReading::busyFraction(c.older, c.newer), c.expected)
            << c.newer.busy << "/" << c.newer.total;
}

TEST(NetByteDelta, RateIsZeroForBackwardCountersOrNoTime)
{
    EXPECT_DOUBLE_EQ(NetByteDelta::rate(1000, 3000, 2), 1000);
    EXPECT_DOUBLE_EQ(NetByteDelta::rate(3000, 1000, 2), 0);
    EXPECT_DOUBLE_EQ(NetByteDelta::rate(1000, 3000, 0), 0);
    EXPECT_DOUBLE_EQ(NetByteDelta::rate(1000, 3000, -1), 0);
    // The full unsigned range has to survive: a difference held in a signed 64-bit integer would
    // turn this one negative and the rate to 0.
    EXPECT_DOUBLE_EQ(NetByteDelta::rate(0, UINT64_MAX, 1), double(UINT64_MAX));
}

TEST(SystemStatsFormatter, PercentLabelsRoundHalvesAwayFromZero)
{
    struct Case {
        double fraction;
        QString plain, fixed;
    };
    // 0.125 is exact in binary, so 12.5 is a true half and gives 13, where rounding to even would
    // give 12. Plain labels keep values outside 0 to 100, while fixed ones clamp them, since -20%
    // or 150% would break or mislead a four-character field.
    const Case cases[] = {
        { 0.424, "42%", fs + "42%" },
        { 1.234, "123%", "100%" },
        { 0.125, "13%", fs + "13%" },
        { 0.004, "0%", pad(2) + "0%" },
        { 0.05, "5%", pad(2) + "5%" },
        { -0.2, "-20%", pad(2) + "0%" },
        { 1.5, "150%", "100%" },
        { 1.7, "170%", "100%" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(F::percentLabel(c.fraction), c.plain) << c.fraction;
        EXPECT_EQ(F::percentLabelFixed(c.fraction), c.fixed) << c.fraction;
    }
    EXPECT_EQ(F::batteryLabel(0.8, true), QString("80%") + QChar(0x26A1));
    EXPECT_EQ(F::batteryLabel(0.8, false), "80%");
}

TEST(SystemStatsFormatter, NonFiniteInputDoesNotFail)
{
    // Only the presence of some text is required. Converting NaN, infinity or a number too large
    // to an integer is undefined in C++, so such input must be caught before any cast.
    EXPECT_FALSE(F::percentLabel(std::nan("")).isEmpty());
    EXPECT_FALSE(F::percentLabelFixed(INFINITY).isEmpty());
    EXPECT_FALSE(F::throughputCompactValueFixed(1e300).isEmpty());
}

TEST(SystemStatsFormatter, ThroughputSteps)
{
    const double k = 1024, m = 1048576, g = 1073741824;
    struct Case {
        double bytes;
        QString label, compact, fixed;
    };
    // The three forms change unit at different points. At 999.5 KB the long label still counts in
    // KB and rounds to 1000, while the compact form already moves to 1.0M. The fixed form has no
    // decimals, so 25.5 becomes 26M; it alone goes on to G and stops at 999, because 1000G would
    // need five characters.
    const Case cases[] = {
        { 0, "0 KB/s", "0K", pad(2) + "0K" },
        { 2048, "2 KB/s", "2K", pad(2) + "2K" },
        { 999.4 * k, "999 KB/s", "999K", "999K" },
        { 999.5 * k, "1000 KB/s", "1.0M", pad(2) + "1M" },
        { 1000 * k, "1.0 MB/s", "1.0M", pad(2) + "1M" },
        { 1023 * k, "1.0 MB/s", "1.0M", pad(2) + "1M" },
        { 25.5 * m, "25.5 MB/s", "25.5M", fs + "26M" },
        { 5 * g, "5120.0 MB/s", "5120.0M", pad(2) + "5G" },
        { 999.5 * g, "1023488.0 MB/s", "1023488.0M", "999G" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(F::throughputLabel(c.bytes), c.label) << c.bytes;
        EXPECT_EQ(F::throughputCompactValue(c.bytes), c.compact) << c.bytes;
        EXPECT_EQ(F::throughputCompactValueFixed(c.bytes), c.fixed) << c.bytes;
        // QString counts UTF-16 units, and the figure space is one unit, so padding and digits
        // count alike.
        EXPECT_EQ(F::throughputCompactValueFixed(c.bytes).size(), 4);
    }
    EXPECT_EQ(F::compactThroughput(2048, "↓"), "↓2K");
}

TEST(SystemStatsFormatter, BatterySymbolFollowsTheUnroundedLevel)
{
    // The cases sit in pairs on both sides of each change, and the symbol is the nearest quarter:
    // 0.12 is closer to 0 and 0.13 closer to 0.25.
    const std::pair<double, const char*> cases[] = {
        { 0.12, "battery.0" },
        { 0.13, "battery.25" },
        { 0.37, "battery.25" },
        { 0.38, "battery.50" },
        { 0.62, "battery.50" },
        { 0.63, "battery.75" },
        { 0.87, "battery.75" },
        { 0.88, "battery.100" },
    };
    for (const auto& [fraction, symbol] : cases)
        EXPECT_EQ(F::batterySymbol(fraction, false), symbol) << fraction;
    // Charging overrides the level, so even 5% shows the full battery with the bolt.
    EXPECT_EQ(F::batterySymbol(0.05, true), "battery.100.bolt");
}

TEST(SystemStatsFormatter, MenuBarSegmentsFollowTheUsersOrderAndSkipAbsentValues)
{
    SystemStatsSnapshot s;
    s.cpu = 0.42;
    s.gpu = 0.03;
    s.battery = 0.5;
    s.batteryCharging = true;
    s.downBytesPerSecond = 2048;
    s.codexWeekPercent = 0.58;
    // Memory and disk are not set yet, so seven requested metrics give five segments, still in
    // this order.
    const QList<StatsMetric> all { StatsMetric::network, StatsMetric::memory, StatsMetric::cpu,
        StatsMetric::gpu, StatsMetric::disk, StatsMetric::battery, StatsMetric::codex };
    const QList<StatsSegment> expected {
        StatsSegment::network(pad(2) + "2K", pad(2) + "0K"),
        StatsSegment::metric("cpu", "CPU", fs + "42%"),
        StatsSegment::metric("custom.gpu", "GPU", pad(2) + "3%"),
        StatsSegment::metric("battery.100.bolt", "BAT", fs + "50%"),
        StatsSegment::codex(fs + "58%"),
    };
    EXPECT_EQ(F::menuBarSegments(s, all), expected);
    EXPECT_TRUE(F::menuBarSegments(s, {}).isEmpty());
    // The byte rates are plain numbers that start at 0, not optionals, so the network segment
    // appears even for an empty snapshot.
    EXPECT_EQ(F::menuBarSegments(SystemStatsSnapshot {}, { StatsMetric::network }),
        QList<StatsSegment> { StatsSegment::network(pad(2) + "0K", pad(2) + "0K") });
    s.memory = 0.61;
    s.disk = 0.48;
    EXPECT_EQ(F::menuBarSegments(s, { StatsMetric::memory, StatsMetric::disk }),
        (QList<StatsSegment> { StatsSegment::metric("memorychip", "MEM", fs + "61%"),
            StatsSegment::metric("internaldrive", "DISK", fs + "48%") }));
}

TEST(SystemStatsFormatter, TitleAndDetailLine)
{
    SystemStatsSnapshot s;
    s.cpu = 0.12;
    s.downBytesPerSecond = 2048;
    EXPECT_EQ(F::menuBarTitle(s, { StatsMetric::cpu, StatsMetric::network }), "12% ↓2K ↑0K");
    s.memory = 0.61;
    s.gpu = 0.03;
    s.disk = 0.48;
    s.battery = 0.8;
    s.batteryCharging = true;
    s.codexWeekPercent = 0.5;
    // CPU and battery carry no prefix in the title; the others are told apart by M, G, D and Cx.
    EXPECT_EQ(F::menuBarTitle(s,
                  { StatsMetric::memory, StatsMetric::gpu, StatsMetric::disk, StatsMetric::battery,
                      StatsMetric::codex }),
        QString("M61% G3% D48% 80%") + QChar(0x26A1) + " Cx50%");
    // The order is fixed here, and the quota is left out although the snapshot has one.
    EXPECT_EQ(F::detailLine(s, "RAM", "Disk", "Battery"),
        QString("CPU 12% · RAM 61% · GPU 3% · Disk 48% · Battery 80%") + QChar(0x26A1) + " · ↓2K ↑0K");
    EXPECT_EQ(F::detailLine(SystemStatsSnapshot {}, "RAM", "Disk", "Battery"), "↓0K ↑0K");
}

TEST(StatsMetric, OnlyTheSevenExactNames)
{
    // The match is exact and case-sensitive, so "CPU" is refused although "cpu" names a metric.
    EXPECT_EQ(fromStoredName<StatsMetric>(u"network"), StatsMetric::network);
    EXPECT_EQ(fromStoredName<StatsMetric>(u"download"), std::nullopt);
    EXPECT_EQ(fromStoredName<StatsMetric>(u"CPU"), std::nullopt);
}
