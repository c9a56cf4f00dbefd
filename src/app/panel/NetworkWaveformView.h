#pragma once

#include "core/status/NetworkWaveformHistory.h"
#include "core/status/PanelDataFooterWaveformMotion.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QGradientStops>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace quorvel {

// The right-hand block of the panel's data footer: download drawn upward from a baseline,
// upload mirrored below it, the current rates above and the title below. Unless motion is
// reduced, the graph glides one slot to the left a second on a 30 Hz timer that runs only while
// the footer can be seen. The footer owns it and asks it to draw. Main thread only.
class NetworkWaveformView : public QObject {
    Q_OBJECT

public:
    static constexpr double clipWidth = 129.5;
    static constexpr double clipHeight = 21;
    static constexpr double slotPitch = 5.5;
    static constexpr double amplitudePerUnit = 8.5;
    static constexpr double amplitudeFloor = 1;
    static constexpr double smoothing = 0.4;
    static constexpr int scrollIntervalMs = 33; // 30 frames a second

    // `isOnScreen` answers whether the owner's window is shown, not minimised and exposed.
    explicit NetworkWaveformView(std::function<bool()> isOnScreen, QObject* parent = nullptr);
    ~NetworkWaveformView() override;

    // Seconds of a monotonic clock in place of the real one.
    void setClockForTesting(std::function<double()> clock) { m_clock = std::move(clock); }

    // When set, replaces the desktop's reduce-motion setting.
    std::optional<bool> reduceMotionOverride;
    void setSystemReducesMotion(bool reduces);
    bool reducesMotion() const;

    void intake(double downBytesPerSecond, double upBytesPerSecond);
    void clear();
    bool shouldRunScroll() const;
    // Starts or stops the scroll timer to match shouldRunScroll().
    void syncScrollTimer();
    bool hasScrollTimer() const { return m_timer != nullptr; }
    // One frame of the scroll.
    void tick();

    const NetworkWaveformHistory& history() const { return m_history; }
    // The area gradients are cached by quantised recency, at most nine a direction.
    qsizetype cachedGradientCount() const { return m_gradients.size(); }

    // The live block from x; `height` is the footer's height.
    void draw(QPainter& painter, const SystemStatsSnapshot& snapshot, double x, double height);
    // The placeholder block shown while the first sample is awaited.
    void drawLoading(QPainter& painter, double x, double height);

signals:
    void redrawNeeded();

private:
    void stopTimer();
    void drawDirection(QPainter& painter, const QList<double>& samples, double clipX, double baseline,
        bool mirrored, double height);
    QGradientStops areaGradient(double squaredRecency, bool mirrored);

    const std::function<bool()> m_isOnScreen;
    std::function<double()> m_clock;
    NetworkWaveformHistory m_history;
    std::unique_ptr<QTimer> m_timer;
    bool m_systemReducesMotion = false;
    QHash<int, QGradientStops> m_gradients;
};

} // namespace quorvel
