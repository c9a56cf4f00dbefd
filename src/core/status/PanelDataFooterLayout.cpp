/*
 * Computes where the footer's ring group and dot columns sit along x, and which titles, values and
 * warnings the columns carry. dotMetrics turns a snapshot into a list of columns, and
 * metricHitRects walks that list with the start from dotMetricsStartX, so its rectangles match the
 * columns only when both get the same list and start. No state is kept between calls.
 */
#include "core/status/PanelDataFooterLayout.h"

#include "core/l10n/L10n.h"

#include <algorithm>
#include <cmath>

namespace quorvel::PanelDataFooterLayout {
namespace {

constexpr double hitInset = 5;
constexpr double hitWidth = 52;
constexpr double columnGap = 10;
constexpr double lowBattery = 0.2;

QString columnTitle(StatsMetric metric)
{
    switch (metric) {
    case StatsMetric::cpu:
        return QStringLiteral("CPU");
    case StatsMetric::memory:
        return L10n::tr(L10nKey::statsMemoryLabel);
    case StatsMetric::gpu:
        return QStringLiteral("GPU");
    case StatsMetric::disk:
        return L10n::tr(L10nKey::statsMetricDisk);
    case StatsMetric::battery:
        return L10n::tr(L10nKey::statsMetricBattery);
    case StatsMetric::network:
    case StatsMetric::codex:
        break;
    }
    // Only network and codex get here; the dot metrics have footer titles of their own, which for
    // memory uses a different text key than metricTitle does.
    return metricTitle(metric);
}

std::optional<double> snapshotValue(const SystemStatsSnapshot& snapshot, StatsMetric metric)
{
    switch (metric) {
    case StatsMetric::cpu:
        return snapshot.cpu;
    case StatsMetric::memory:
        return snapshot.memory;
    case StatsMetric::gpu:
        return snapshot.gpu;
    case StatsMetric::disk:
        return snapshot.disk;
    case StatsMetric::battery:
        return snapshot.battery;
    case StatsMetric::network:
    case StatsMetric::codex:
        break;
    }
    return std::nullopt;
}

} // namespace

QList<FooterDotMetric> dotMetrics(const SystemStatsSnapshot& snapshot)
{
    QList<FooterDotMetric> metrics;
    for (const StatsMetric metric : resourceMetrics) {
        // An absent value drops its column and the later ones move left, so an index does not
        // identify a metric; the entry's metric field does.
        if (const std::optional<double> value = snapshotValue(snapshot, metric))
            metrics.append({ metric, columnTitle(metric), *value });
    }
    return metrics;
}

QList<QString> loadingTitles()
{
    QList<QString> titles;
    for (const StatsMetric metric : resourceMetrics)
        titles.append(columnTitle(metric));
    return titles;
}

QString metricTitle(StatsMetric metric)
{
    switch (metric) {
    case StatsMetric::cpu:
        return L10n::tr(L10nKey::statsMetricCPU);
    case StatsMetric::memory:
        return L10n::tr(L10nKey::statsMetricMemory);
    case StatsMetric::gpu:
        return L10n::tr(L10nKey::statsMetricGPU);
    case StatsMetric::disk:
        return L10n::tr(L10nKey::statsMetricDisk);
    case StatsMetric::battery:
        return L10n::tr(L10nKey::statsMetricBattery);
    case StatsMetric::network:
        return L10n::tr(L10nKey::statsMetricNetwork);
    case StatsMetric::codex:
        return L10n::tr(L10nKey::statsMetricCodex);
    }
    return {};
}

QString accessibilityLabel(StatsMetric metric)
{
    // Battery opens the system's power settings rather than the resource window.
    if (metric == StatsMetric::battery)
        return metricTitle(metric);
    return metricTitle(metric) + QStringLiteral(" · ") + L10n::tr(L10nKey::memoryManagementTitle);
}

double firstRingCentreX(std::optional<double> captionWidth)
{
    // A caption 40 wide puts the group at 2 + 40 + 12 = 54 and the first centre at 68, against 16
    // without one.
    const double groupX = captionWidth ? leadingX + *captionWidth + captionGap : leadingX;
    return groupX + 14;
}

double dotMetricsStartX(qsizetype ringCount, std::optional<double> captionWidth)
{
    if (ringCount <= 0)
        return leadingX;
    // Three rings without a caption end at 16 + 38 × 2 + 26 = 118, so the start is 144.
    const double groupEnd = firstRingCentreX(captionWidth) + ringPitch * double(ringCount - 1) + 26;
    return groupEnd + separatorAdvance;
}

double dotMetricsEndX(double startX, qsizetype columns)
{
    // The last column has no gap after it: two columns from 144 end at 144 + 116 − 10 = 250.
    return columns > 0 ? startX + columnPitch * double(columns) - columnGap : startX;
}

QList<FooterMetricHitRect> metricHitRects(const QList<FooterDotMetric>& metrics, double startX, double height)
{
    QList<FooterMetricHitRect> rects;
    double x = startX;
    for (const FooterDotMetric& entry : metrics) {
        // The width of 52 is less than the pitch of 58, so neighbouring rectangles stay 6 apart
        // and never overlap.
        rects.append({ entry.metric, QRectF(x - hitInset, 0, hitWidth, height) });
        x += columnPitch;
    }
    return rects;
}

int filledDotCount(double value)
{
    // NaN and infinity must stop here, since lround has no defined result for them.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp<long>(std::lround(value * dotCount), 0, dotCount));
}

bool isWarning(StatsMetric metric, double value, std::optional<bool> batteryCharging)
{
    // An unknown charging state counts as not charging, and exactly 0.2 is no warning.
    return metric == StatsMetric::battery && value < lowBattery && !batteryCharging.value_or(false);
}

} // namespace quorvel::PanelDataFooterLayout
