#pragma once

#include "core/settings/StatsMetric.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// One column of the footer's dot metrics.
struct FooterDotMetric {
    StatsMetric metric = StatsMetric::cpu;
    QString title;
    double value = 0;

    friend bool operator==(const FooterDotMetric&, const FooterDotMetric&) = default;
};

struct FooterMetricHitRect {
    StatsMetric metric = StatsMetric::cpu;
    QRectF rect;

    friend bool operator==(const FooterMetricHitRect&, const FooterMetricHitRect&) = default;
};

// Where the panel's data footer puts its pieces along x, and what its dot metrics show. Lengths
// are in points from the footer's left edge; the footer's rectangles span its full height, so
// they read the same whichever way y runs. Texts come in the current language.
namespace PanelDataFooterLayout {

inline constexpr std::array<StatsMetric, 5> resourceMetrics { StatsMetric::cpu, StatsMetric::memory,
    StatsMetric::gpu, StatsMetric::disk, StatsMetric::battery };

inline constexpr double leadingX = 2;
inline constexpr double columnPitch = 58;
inline constexpr double separatorAdvance = 26;
inline constexpr double ringPitch = 38;
inline constexpr double ringRadius = 12;
inline constexpr double captionGap = 12;
inline constexpr int dotCount = 10;

// The metrics the snapshot carries, in the fixed order, titled for the footer.
QList<FooterDotMetric> dotMetrics(const SystemStatsSnapshot& snapshot);
// The titles of the five placeholder columns shown while a sample is awaited.
QList<QString> loadingTitles();

// A metric's name for accessibility, and the label of its invisible button.
QString metricTitle(StatsMetric metric);
QString accessibilityLabel(StatsMetric metric);

// The x of the first ring centre; the rings follow ringPitch apart. `captionWidth` is the
// measured width of a non-empty caption, or nothing.
double firstRingCentreX(std::optional<double> captionWidth);
// Where the element after the ring group and its separator begins (leadingX without rings).
double dotMetricsStartX(qsizetype ringCount, std::optional<double> captionWidth);
// Where the block of `columns` dot metrics ends.
double dotMetricsEndX(double startX, qsizetype columns);
// Clickable rectangles of the drawn columns, over the footer's full height.
QList<FooterMetricHitRect> metricHitRects(
    const QList<FooterDotMetric>& metrics, double startX, double height);

// How many of the ten dots are filled: the value in tenths, halves rounded up.
int filledDotCount(double value);
// A battery below a fifth that is not charging is drawn in red.
bool isWarning(StatsMetric metric, double value, std::optional<bool> batteryCharging);

} // namespace PanelDataFooterLayout

} // namespace quorvel
