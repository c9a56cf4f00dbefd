#pragma once

#include <QList>

namespace quorvel {

// One point of the footer's network graph: x in points, amp the height above (or below) the
// baseline in points.
struct WaveformPoint {
    double x = 0;
    double amp = 0;

    friend bool operator==(const WaveformPoint&, const WaveformPoint&) = default;
};

// The pure arithmetic of the footer's network graph, apart from any drawing.
namespace PanelDataFooterWaveformMotion {

// Rates map logarithmically: 1 KiB/s and below are flat, 4 MiB/s and above fill the height.
double throughputFraction(double bytesPerSecond);

// Forward then backward exponential smoothing; fewer than three values come back unchanged.
QList<double> smoothedForDisplay(QList<double> values, double alpha);

// Uniform Catmull-Rom subdivision, four points a segment plus the last point; amps never go
// below zero. Two points or fewer come back unchanged.
QList<WaveformPoint> flattenedWaveform(const QList<WaveformPoint>& points);

// How fresh a piece of curve spanning x = a…b looks: 1 at the graph's right edge, falling to
// 0 four slots to the left.
double recency(double a, double b, double rightEdge, double slotPitch);

// The recency (already squared) quantised into nine levels, 0…8, for the area gradients.
int gradientLevel(double squaredRecency);

} // namespace PanelDataFooterWaveformMotion

} // namespace quorvel
