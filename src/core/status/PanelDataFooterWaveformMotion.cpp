/*
 * Scales byte rates to 0…1, smooths a series, bends points into a curve and grades pieces of it by
 * their distance from the right edge. The functions keep no state and none calls another exported
 * one, so the caller chains them.
 */
#include "core/status/PanelDataFooterWaveformMotion.h"

#include <algorithm>
#include <cmath>

namespace quorvel::PanelDataFooterWaveformMotion {
namespace {

constexpr double flatBelowBytes = 1024;
constexpr double fullFromBytes = 4194304;
constexpr double octavesToFull = 12; // log2(4 MiB / 1 KiB)
constexpr int pointsPerSegment = 4;
constexpr double recencySlots = 4;

double catmullRom(double p0, double p1, double p2, double p3, double t)
{
    return 0.5
        * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
            + (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

} // namespace

double throughputFraction(double bytesPerSecond)
{
    // The negated comparison also sends NaN to 0.
    if (!(bytesPerSecond > flatBelowBytes))
        return 0;
    // 64 KiB/s is 64 times the floor, six octaves of twelve, so it gives 0.5.
    return std::log2(std::min(bytesPerSecond, fullFromBytes) / flatBelowBytes) / octavesToFull;
}

QList<double> smoothedForDisplay(QList<double> values, double alpha)
{
    const qsizetype n = values.size();
    if (n < 3)
        return values;
    for (qsizetype i = 1; i < n; ++i)
        values[i] = alpha * values[i] + (1 - alpha) * values[i - 1];
    // Running back over the forward results offsets their lag to the right; the last value keeps
    // its forward result.
    for (qsizetype i = n - 2; i >= 0; --i)
        values[i] = alpha * values[i] + (1 - alpha) * values[i + 1];
    return values;
}

QList<WaveformPoint> flattenedWaveform(const QList<WaveformPoint>& points)
{
    const qsizetype n = points.size();
    if (n <= 2)
        return points;
    QList<WaveformPoint> out;
    out.reserve(pointsPerSegment * (n - 1) + 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // The first and last segments have no outer neighbour, so the end point itself stands in
        // for it.
        const WaveformPoint& p0 = points[std::max<qsizetype>(i - 1, 0)];
        const WaveformPoint& p1 = points[i];
        const WaveformPoint& p2 = points[i + 1];
        const WaveformPoint& p3 = points[std::min<qsizetype>(i + 2, n - 1)];
        for (int step = 0; step < pointsPerSegment; ++step) {
            const double t = double(step) / pointsPerSegment;
            out.append({ catmullRom(p0.x, p1.x, p2.x, p3.x, t),
                std::max(catmullRom(p0.amp, p1.amp, p2.amp, p3.amp, t), 0.0) });
        }
    }
    // The steps stop at t = 0.75, so the final point is added here: 5 points give 4 × 4 + 1 = 17.
    out.append(points.last());
    return out;
}

double recency(double a, double b, double rightEdge, double slotPitch)
{
    const double slotsFromEdge = (rightEdge - (a + b) / 2) / slotPitch;
    if (slotsFromEdge <= 0)
        return 1;
    // Two slots from the edge gives 1 − 0.25 × 2 = 0.5.
    return 1 - (1 / recencySlots) * std::min(slotsFromEdge, recencySlots);
}

int gradientLevel(double squaredRecency)
{
    return std::clamp(int(std::round(squaredRecency * 8)), 0, 8);
}

} // namespace quorvel::PanelDataFooterWaveformMotion
