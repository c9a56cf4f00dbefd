/*
 * Draws the network metric: the current rates as text and a scrolling waveform, download above the
 * baseline and upload below it. intake puts samples into the history and starts the timer; each
 * tick moves the history on by the clock and emits redrawNeeded, and draw then reads the samples
 * and the scroll phase. The timer exists only while scrolling is wanted, and the conditions are
 * checked again at each tick. Heights are counted upward from the bottom edge, and flippedY turns
 * them into painter coordinates.
 */
#include "app/panel/NetworkWaveformView.h"

#include "app/panel/PanelDataFooterPainting.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/l10n/L10n.h"
#include "core/status/SystemStatsFormatter.h"

#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {
namespace {

using namespace PanelDataFooterPainting;
namespace Motion = PanelDataFooterWaveformMotion;

constexpr int pointsPerSegment = 4;
// Keeps both directions apart in one gradient cache: level 3 is stored under 3 for download and
// 103 for upload. Levels must stay below 100.
constexpr int uploadGradientKeyOffset = 100;

// Seconds since the first call, from a monotonic clock, so a change of the system time cannot make
// the scroll jump.
double monotonicSeconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(started.nsecsElapsed()) / 1e9;
}

QColor towardAccent(double fraction, double alpha)
{
    QColor colour = DarkAppearanceColours::blended(
        DarkAppearanceColours::label(), DarkAppearanceColours::brandAccent(), fraction);
    colour.setAlphaF(float(alpha));
    return colour;
}

void drawHeader(QPainter& painter, const QString& text, const QColor& colour, double x, double height)
{
    drawText(painter, text, valueFont(), colour, x, height / 2 + 8, height);
}

void drawTitle(QPainter& painter, double x, double height)
{
    drawText(painter, L10n::tr(L10nKey::statsMetricNetwork), captionFont(),
        DarkAppearanceColours::secondaryLabel(), x, height / 2 - 22, height);
}

} // namespace

NetworkWaveformView::NetworkWaveformView(std::function<bool()> isOnScreen, QObject* parent)
    : QObject(parent)
    , m_isOnScreen(std::move(isOnScreen))
    , m_clock(monotonicSeconds)
{
}

NetworkWaveformView::~NetworkWaveformView() = default;

void NetworkWaveformView::setSystemReducesMotion(bool reduces)
{
    m_systemReducesMotion = reduces;
    syncScrollTimer();
    emit redrawNeeded();
}

// The override, when set, wins over the system setting in both directions.
bool NetworkWaveformView::reducesMotion() const
{
    return reduceMotionOverride.value_or(m_systemReducesMotion);
}

void NetworkWaveformView::intake(double downBytesPerSecond, double upBytesPerSecond)
{
    const bool reduce = reducesMotion();
    // The sample goes in before the timer is synced, because shouldRunScroll asks whether the
    // history has content; the other way round, the first sample would not start the scroll.
    m_history.intake(Motion::throughputFraction(downBytesPerSecond),
        Motion::throughputFraction(upBytesPerSecond), reduce, m_clock());
    if (reduce)
        stopTimer();
    else
        syncScrollTimer();
}

void NetworkWaveformView::clear()
{
    m_history.clear();
    stopTimer();
}

// Visibility is asked for each time, not remembered. A view given no isOnScreen function counts as
// off screen and does not scroll.
bool NetworkWaveformView::shouldRunScroll() const
{
    return !reducesMotion() && m_history.hasContent() && m_isOnScreen && m_isOnScreen();
}

void NetworkWaveformView::syncScrollTimer()
{
    if (!shouldRunScroll()) {
        stopTimer();
        return;
    }
    // A running timer is left alone, so a new sample does not restart its interval and disturb the
    // rhythm of the scroll.
    if (m_timer)
        return;
    m_timer = std::make_unique<QTimer>();
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(scrollIntervalMs);
    connect(m_timer.get(), &QTimer::timeout, this, &NetworkWaveformView::tick);
    m_timer->start();
}

void NetworkWaveformView::stopTimer()
{
    // A null m_timer is also the mark for "not scrolling" that syncScrollTimer tests.
    m_timer.reset();
}

void NetworkWaveformView::tick()
{
    // The view may have been hidden since the last tick without a call to this class. Once
    // stopped, the scroll resumes through syncScrollTimer, for instance at the next intake.
    if (!shouldRunScroll()) {
        stopTimer();
        return;
    }
    m_history.tick(m_clock(), reducesMotion());
    emit redrawNeeded();
}

void NetworkWaveformView::draw(
    QPainter& painter, const SystemStatsSnapshot& snapshot, double x, double height)
{
    using namespace DarkAppearanceColours;
    const double m = height / 2;
    drawHeader(painter,
        QStringLiteral("↓") + SystemStatsFormatter::throughputCompactValueFixed(snapshot.downBytesPerSecond)
            + QStringLiteral(" ↑")
            + SystemStatsFormatter::throughputCompactValueFixed(snapshot.upBytesPerSecond),
        label(), x, height);

    painter.save();
    // The clip cuts off what scrolls out at the left. At a height of 60, m is 30: the clip begins
    // 18 above the bottom edge and the baseline lies at 28.5. It must be lifted before the title,
    // which is drawn lower down.
    painter.setClipRect(QRectF(x, flippedY(m - 12 + clipHeight, height), clipWidth, clipHeight));
    const double baseline = m - 1.5;
    fillRect(painter, x, baseline - 0.5, clipWidth, 1, quaternaryLabel(), height);
    drawDirection(painter, m_history.downHistory(), x, baseline, false, height);
    drawDirection(painter, m_history.upHistory(), x, baseline, true, height);
    painter.restore();

    drawTitle(painter, x, height);
}

void NetworkWaveformView::drawLoading(QPainter& painter, double x, double height)
{
    using namespace DarkAppearanceColours;
    const double m = height / 2;
    drawHeader(painter, QStringLiteral("↓— ↑—"), secondaryLabel(), x, height);
    fillRect(painter, x, m - 2, clipWidth, 1, quaternaryLabel(), height);
    // One resting pill per slot, without a scroll phase, since there are no samples yet.
    for (int i = 0; i < NetworkWaveformHistory::slotCount; ++i)
        fillPill(painter, x + slotPitch * i, m - 3, quaternaryLabel(), height);
    drawTitle(painter, x, height);
}

void NetworkWaveformView::drawDirection(QPainter& painter, const QList<double>& samples, double clipX,
    double baseline, bool mirrored, double height)
{
    const qsizetype count = samples.size();
    const double sign = mirrored ? -1 : 1;
    const double phase = m_history.scrollPhase();
    // Samples fill the slots from the right: with three of them, all but the last three slots get
    // a pill. The lower bound of 0 covers a history longer than the slots. A phase of 0.25 shifts
    // pills and samples a quarter slot to the left.
    const qsizetype empty = std::max<qsizetype>(NetworkWaveformHistory::slotCount - count, 0);
    for (qsizetype i = 0; i < empty; ++i)
        fillPill(painter, clipX + (double(i) - phase) * slotPitch + 0.25, baseline - 1.5,
            DarkAppearanceColours::quaternaryLabel(), height);
    if (count == 0)
        return;

    QList<WaveformPoint> points;
    // A sample of 0 still gets the height amplitudeFloor, so an idle connection shows as a line
    // beside the baseline.
    for (qsizetype j = 0; j < count; ++j)
        points.append({ clipX + (double(empty + j) - phase) * slotPitch + 1.5,
            samples[j] * amplitudePerUnit + amplitudeFloor });
    // A line needs two points, so a single sample is repeated one slot further right at the same
    // height.
    if (points.size() == 1)
        points.append({ points[0].x + slotPitch, points[0].amp });

    const QList<WaveformPoint> flat = Motion::flattenedWaveform(points);
    QList<double> amps;
    for (const WaveformPoint& point : flat)
        amps.append(point.amp);
    const QList<double> smoothedAmps = Motion::smoothedForDisplay(amps, smoothing);
    QList<WaveformPoint> smoothed;
    // Clamped at 0 so that smoothing cannot push a curve across the baseline into the other
    // direction's half.
    for (qsizetype i = 0; i < std::min(flat.size(), smoothedAmps.size()); ++i)
        smoothed.append({ flat[i].x, std::max(smoothedAmps[i], 0.0) });

    const double rightEdge = clipX + clipWidth;
    const auto at = [&](const WaveformPoint& point) {
        return QPointF(point.x, flippedY(baseline + sign * point.amp, height));
    };
    const double baselineY = flippedY(baseline, height);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        const qsizetype first = pointsPerSegment * k;
        const qsizetype last = std::min(first + 1, smoothed.size() - 1);
        if (first >= smoothed.size())
            break;
        QPainterPath area;
        area.moveTo(smoothed[first].x, baselineY);
        double peak = baselineY;
        for (qsizetype i = first; i <= last; ++i) {
            area.lineTo(at(smoothed[i]));
            // Painter y grows downward, so the peak is the smallest y for download and the largest
            // for upload. With the baseline at 31.5 and points at 26 and 23, the download peak is
            // 23.
            peak = mirrored ? std::max(peak, at(smoothed[i]).y()) : std::min(peak, at(smoothed[i]).y());
        }
        area.lineTo(smoothed[last].x, baselineY);
        area.closeSubpath();
        const double r = Motion::recency(smoothed[first].x, smoothed[last].x, rightEdge, slotPitch);
        // Strongest at the peaks, transparent at the baseline.
        QLinearGradient gradient(0, peak, 0, baselineY);
        gradient.setStops(areaGradient(r * r, mirrored));
        painter.fillPath(area, gradient);
    }
    // Drawn piece by piece because colour and opacity change along the line; the round caps close
    // the joints between pieces.
    for (qsizetype i = 0; i + 1 < smoothed.size(); ++i) {
        const double r = Motion::recency(smoothed[i].x, smoothed[i + 1].x, rightEdge, slotPitch);
        // Squaring makes older parts fade sooner. At a recency of 1 the opacity is 0.85 for
        // download and 0.50 for upload; at 0.5 it is about 0.50 and 0.32.
        const double alpha = mirrored ? 0.26 + 0.24 * r * r : 0.38 + 0.47 * r * r;
        painter.setPen(QPen(towardAccent(r * r, alpha), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(smoothed[i]), at(smoothed[i + 1]));
    }
    painter.restore();
}

// The stops depend on level and direction alone, so they can be cached, while the caller sets
// where the gradient runs. Level 4 gives a fraction of 0.5 and a starting opacity of 0.10 for
// download or 0.065 for upload.
QGradientStops NetworkWaveformView::areaGradient(double squaredRecency, bool mirrored)
{
    const int level = Motion::gradientLevel(squaredRecency);
    const int key = mirrored ? level + uploadGradientKeyOffset : level;
    const auto cached = m_gradients.constFind(key);
    if (cached != m_gradients.constEnd())
        return *cached;
    const double fraction = level / 8.0;
    const double startAlpha = mirrored ? 0.05 + 0.03 * fraction : 0.08 + 0.04 * fraction;
    const QGradientStops stops { { 0, towardAccent(fraction, startAlpha) },
        { 1, towardAccent(fraction, 0) } };
    m_gradients.insert(key, stops);
    return stops;
}

} // namespace quorvel
