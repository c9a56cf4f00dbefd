#pragma once

#include "core/quota/QuotaRingPresentation.h"
#include "core/settings/StatsMetric.h"
#include "core/status/PanelDataFooterLayout.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class FooterMetricButton;
class NetworkWaveformView;

// The live statistics strip along the bottom of the launcher panel: optional quota rings with
// their caption, five dot metrics (CPU, memory, GPU, disk, battery) and the network graph. It
// draws everything itself; five invisible buttons over the metrics carry hover, clicks and
// accessibility. Before the first sample it shows placeholders (awaiting), and nothing but the
// rings when cleared (empty). Main thread only.
class PanelDataFooterView : public QWidget {
    Q_OBJECT

public:
    using Ring = QuotaRing;
    static constexpr int footerHeight = 48;

    using MetricActionButton = FooterMetricButton;

    enum class State { empty, awaiting, live };

    explicit PanelDataFooterView(QWidget* parent = nullptr);
    ~PanelDataFooterView() override;

    // Shows a sample, or clears the footer with none.
    void updateSnapshot(const std::optional<SystemStatsSnapshot>& snapshot);
    // The placeholders shown while the first sample of a panel opening is on its way.
    void showAwaitingSnapshot();
    void updateRings(const QList<Ring>& rings, const QString& caption);
    // The rings and caption of the coding-agent quota signals.
    void applyQuotaSignals(const QList<QuotaSignal>& signalList);
    // Re-applies the buttons' accessible names; the drawn texts follow the language by themselves.
    void refreshLocalizedChrome();

    State state() const;
    const std::optional<SystemStatsSnapshot>& snapshot() const { return m_snapshot; }
    bool isAwaitingSnapshot() const { return m_awaitingSnapshot; }
    const QList<Ring>& rings() const { return m_rings; }
    const QString& ringsCaption() const { return m_ringsCaption; }
    const QList<FooterMetricHitRect>& metricHitRects() const { return m_hitRects; }
    std::optional<StatsMetric> hoveredMetric() const { return m_hoveredMetric; }
    MetricActionButton* metricButton(StatsMetric metric) const;
    NetworkWaveformView* waveform() const { return m_waveform; }
    // Where the dot metrics begin, after the rings and their separator.
    double dotMetricsStartX() const;
    // Where the network graph begins, and the part of the footer a scroll frame repaints.
    double waveformStartX() const;
    QRect waveformRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void metricRequested(StatsMetric metric);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recomputeMetricHitRects();
    std::optional<StatsMetric> metricAt(QPointF point) const;
    void updateMetricActionButtons();
    void metricHoverChanged(StatsMetric metric, bool isHovering);
    void trackWindow();
    bool isOnScreen() const;
    std::optional<double> captionWidth() const;

    double drawRings(QPainter& painter, double x) const;
    double drawSeparator(QPainter& painter, double x) const;
    double drawDotMetrics(QPainter& painter, const QList<FooterDotMetric>& metrics, double x) const;
    double drawLoadingDotMetrics(QPainter& painter, double x) const;

    QList<Ring> m_rings;
    QString m_ringsCaption;
    std::optional<SystemStatsSnapshot> m_snapshot;
    bool m_awaitingSnapshot = false;
    QList<FooterMetricHitRect> m_hitRects;
    QList<MetricActionButton*> m_buttons;
    std::optional<StatsMetric> m_hoveredMetric;
    NetworkWaveformView* m_waveform;
    QPointer<QWidget> m_trackedWindow;
    QPointer<QWindow> m_trackedHandle;
};

} // namespace quorvel
