/*
 * Draws the footer from left to right as quota rings, dot metrics and the network graph, and
 * reports which metric the user asks for. New data is stored first, then recomputeMetricHitRects()
 * derives the hit areas and places the buttons over them, and a repaint follows. Painting and hit
 * testing take their horizontal positions from the same layout functions, so both must see the
 * same rings, caption and snapshot. Show, hide and window events lead to syncScrollTimer(), which
 * decides whether the graph scrolls.
 */
#include "app/panel/PanelDataFooterView.h"

#include "app/panel/FooterMetricButton.h"
#include "app/panel/NetworkWaveformView.h"
#include "app/panel/PanelDataFooterPainting.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/actions/EnumCases.h"
#include "core/status/PanelDataFooterAccentPolicy.h"
#include "core/status/SystemStatsFormatter.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

using namespace PanelDataFooterPainting;
namespace Layout = PanelDataFooterLayout;

constexpr int preferredWidth = 672; // the panel's width less its side margins

// (x, yUp) is the lower-left corner of the dot's box, not its centre.
void fillDot(QPainter& painter, double x, double yUp, const QColor& colour, double height)
{
    constexpr double size = 4;
    QPainterPath dot;
    dot.addEllipse(QRectF(x, flippedY(yUp + size, height), size, size));
    painter.fillPath(dot, colour);
}

} // namespace

PanelDataFooterView::PanelDataFooterView(QWidget* parent)
    : QWidget(parent)
    // Asked until the graph goes, which may be after the footer began to go.
    , m_waveform(new NetworkWaveformView(
          [self = QPointer<PanelDataFooterView>(this)] { return self && self->isOnScreen(); }, this))
{
    setObjectName(QStringLiteral("QuorvelPanelDataFooter"));
    setAccessibleName(QStringLiteral("QuorvelPanelDataFooter"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The scroll repaints only the graph, 30 times a second; the rest changes with the samples.
    connect(m_waveform, &NetworkWaveformView::redrawNeeded, this, [this] { update(waveformRect()); });

    // The buttons start hidden; updateMetricActionButtons() shows those whose metric has a hit
    // area.
    for (const StatsMetric metric : Layout::resourceMetrics) {
        auto* button = new MetricActionButton(metric, this);
        button->hide();
        connect(button, &FooterMetricButton::hoverChanged, this,
            [this](StatsMetric hovered, bool isHovering) { metricHoverChanged(hovered, isHovering); });
        connect(button, &QAbstractButton::clicked, this, [this, metric] { emit metricRequested(metric); });
        m_buttons.append(button);
    }
    // Names the buttons, so it has to come after the loop that creates them.
    refreshLocalizedChrome();
}

PanelDataFooterView::~PanelDataFooterView()
{
    if (m_trackedWindow)
        m_trackedWindow->removeEventFilter(this);
    if (m_trackedHandle)
        m_trackedHandle->removeEventFilter(this);
}

// An empty snapshot means there is no data, as opposed to data still awaited: the flag is cleared
// either way, so state() becomes empty and the graph's history is dropped.
void PanelDataFooterView::updateSnapshot(const std::optional<SystemStatsSnapshot>& snapshot)
{
    m_awaitingSnapshot = false;
    m_snapshot = snapshot;
    setToolTip(QString());
    if (snapshot)
        m_waveform->intake(snapshot->downBytesPerSecond, snapshot->upBytesPerSecond);
    else
        m_waveform->clear();
    // Reads m_snapshot, so the new value must be stored before this call.
    recomputeMetricHitRects();
    update();
}

void PanelDataFooterView::showAwaitingSnapshot()
{
    m_snapshot.reset();
    m_awaitingSnapshot = true;
    setToolTip(QString());
    m_waveform->clear();
    recomputeMetricHitRects();
    update();
}

// The rings and their caption set where the dot metrics begin, so a change here moves the hit
// areas and buttons too.
void PanelDataFooterView::updateRings(const QList<Ring>& rings, const QString& caption)
{
    m_rings = rings;
    m_ringsCaption = caption;
    setToolTip(QString());
    recomputeMetricHitRects();
    update();
}

void PanelDataFooterView::applyQuotaSignals(const QList<QuotaSignal>& signalList)
{
    updateRings(QuotaRingPresentation::rings(signalList), QuotaRingPresentation::caption(signalList));
}

void PanelDataFooterView::refreshLocalizedChrome()
{
    for (MetricActionButton* button : m_buttons)
        button->setAccessibleName(Layout::accessibilityLabel(button->metric()));
}

// updateSnapshot() and showAwaitingSnapshot() never leave a snapshot and the awaiting flag set
// together, so the order of the tests decides nothing between them.
PanelDataFooterView::State PanelDataFooterView::state() const
{
    if (m_snapshot)
        return State::live;
    return m_awaitingSnapshot ? State::awaiting : State::empty;
}

PanelDataFooterView::MetricActionButton* PanelDataFooterView::metricButton(StatsMetric metric) const
{
    for (MetricActionButton* button : m_buttons) {
        if (button->metric() == metric)
            return button;
    }
    return nullptr;
}

// An absent width tells the layout that there is no caption, which is different from a caption of
// width zero.
std::optional<double> PanelDataFooterView::captionWidth() const
{
    if (m_ringsCaption.isEmpty())
        return std::nullopt;
    return textWidth(m_ringsCaption, captionFont());
}

double PanelDataFooterView::dotMetricsStartX() const
{
    return Layout::dotMetricsStartX(m_rings.size(), captionWidth());
}

// Must run after a change to the snapshot, the rings, the caption or the footer's height, since
// the hit areas depend on all four. Without a snapshot there are no areas, and so no hover and no
// visible buttons.
void PanelDataFooterView::recomputeMetricHitRects()
{
    if (!m_snapshot) {
        m_hitRects.clear();
        m_hoveredMetric.reset();
    } else {
        m_hitRects = Layout::metricHitRects(Layout::dotMetrics(*m_snapshot), dotMetricsStartX(), height());
        const bool hoveredStillShown = std::any_of(m_hitRects.cbegin(), m_hitRects.cend(),
            [this](const FooterMetricHitRect& hit) { return m_hoveredMetric == hit.metric; });
        // A hovered metric that the new snapshot no longer lists would otherwise stay marked, as
        // its button is about to be hidden.
        if (!hoveredStillShown)
            m_hoveredMetric.reset();
    }
    updateMetricActionButtons();
}

void PanelDataFooterView::updateMetricActionButtons()
{
    for (MetricActionButton* button : m_buttons) {
        const auto hit = std::find_if(m_hitRects.cbegin(), m_hitRects.cend(),
            [button](const FooterMetricHitRect& rect) { return rect.metric == button->metric(); });
        if (hit == m_hitRects.cend()) {
            button->hide();
            continue;
        }
        // Rounds outward to whole pixels so that the button covers the entire area: a left edge of
        // 100.5 and a width of 40 become 100 and 41.
        button->setGeometry(hit->rect.toAlignedRect());
        button->show();
    }
}

void PanelDataFooterView::metricHoverChanged(StatsMetric metric, bool isHovering)
{
    if (isHovering) {
        if (m_hoveredMetric != metric) {
            m_hoveredMetric = metric;
            update();
        }
        return;
    }
    // A leave counts only for the metric that is still marked. When the pointer moves between
    // neighbours and the new button reports its enter first, the late leave of the old one must
    // not clear the new mark.
    if (m_hoveredMetric == metric) {
        m_hoveredMetric.reset();
        update();
    }
}

QSize PanelDataFooterView::sizeHint() const
{
    return { preferredWidth, footerHeight };
}

QSize PanelDataFooterView::minimumSizeHint() const
{
    // The width of 672 is only a preference; a minimum of 0 lets the layout make the footer
    // narrower.
    return { 0, footerHeight };
}

// The graph follows the last column, so its start depends on how many metrics the snapshot yields.
// Without a snapshot the number of resource metrics stands in.
double PanelDataFooterView::waveformStartX() const
{
    const qsizetype columns
        = m_snapshot ? Layout::dotMetrics(*m_snapshot).size() : Layout::resourceMetrics.size();
    return Layout::dotMetricsEndX(dotMetricsStartX(), columns) + Layout::separatorAdvance;
}

QRect PanelDataFooterView::waveformRect() const
{
    // Rounded down so that a partly covered first pixel is repainted too. paintEvent() rounds the
    // same way to recognise a graph-only repaint: with a start of 400.5 both use 400, whereas a
    // comparison with 400.5 itself would fail and redraw the whole footer on each frame. A footer
    // narrower than the start gives a width of 0, not a negative one.
    const int left = int(std::floor(waveformStartX()));
    return QRect(left, 0, std::max(width() - left, 0), height());
}

void PanelDataFooterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double graphX = waveformStartX();
    // A scroll frame repaints the graph alone.
    const bool onlyGraph = event->rect().left() >= int(std::floor(graphX));
    // The rings do not depend on the snapshot; in the empty state they are all that is drawn. Each
    // block returns its right end, which places the separator after it.
    if (!m_rings.isEmpty() && !onlyGraph)
        drawSeparator(painter, drawRings(painter, Layout::leadingX));
    if (m_snapshot) {
        const QList<FooterDotMetric> metrics = Layout::dotMetrics(*m_snapshot);
        if (!onlyGraph)
            drawSeparator(painter, drawDotMetrics(painter, metrics, dotMetricsStartX()));
        m_waveform->draw(painter, *m_snapshot, graphX, height());
    } else if (m_awaitingSnapshot) {
        if (!onlyGraph)
            drawSeparator(painter, drawLoadingDotMetrics(painter, dotMetricsStartX()));
        m_waveform->drawLoading(painter, graphX, height());
    }
}

// Draws the caption and the rings, and returns the x where the separator's space begins. Heights
// are given relative to m, the middle of the footer.
double PanelDataFooterView::drawRings(QPainter& painter, double x) const
{
    using namespace DarkAppearanceColours;
    const double h = height();
    const double m = h / 2;
    if (!m_ringsCaption.isEmpty()) {
        const double textHeight = QFontMetricsF(captionFont()).height();
        drawText(painter, m_ringsCaption, captionFont(), secondaryLabel(), x, m - textHeight / 2 + 2, h);
    }
    // The layout's centre is counted from the footer's edge with the block at leadingX. Taking
    // leadingX off and adding x moves it along with the block; for x equal to leadingX the two
    // cancel out.
    const double firstCentre = Layout::firstRingCentreX(captionWidth()) - Layout::leadingX + x;
    double centreX = firstCentre;
    for (qsizetype i = 0; i < m_rings.size(); ++i) {
        const Ring& ring = m_rings[i];
        centreX = firstCentre + Layout::ringPitch * double(i);
        const QPointF centre(centreX, flippedY(m + 5, h));
        const QRectF circle(centre.x() - Layout::ringRadius, centre.y() - Layout::ringRadius,
            2 * Layout::ringRadius, 2 * Layout::ringRadius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(quaternaryLabel(), 3));
        painter.drawEllipse(circle);
        const double share = ring.value / 100.0;
        // A value of 1 or less shows just the pale track, because the round caps would make so
        // short an arc look longer than it is.
        if (share > 0.01) {
            const QColor arc = ring.emphasized ? brandAccent() : withAlpha(brandAccent(), 0.55);
            painter.setPen(QPen(arc, 3, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // Starting at 90 * 16 puts the start at the top, and the negative span runs clockwise:
            // a value of 25 gives -1440, a quarter turn. Values above 100 stop at a full circle,
            // though the number in the middle is still printed as it is.
            painter.drawArc(circle, 90 * 16, -int(std::lround(360 * 16 * std::min(share, 1.0))));
        }
        painter.setFont(ringValueFont());
        painter.setPen(ring.emphasized ? label() : secondaryLabel());
        painter.drawText(
            QRectF(centre.x() - 20, centre.y() - 10, 40, 20), Qt::AlignCenter, QString::number(ring.value));
        drawCentredText(painter, ring.caption, captionFont(), secondaryLabel(), centreX, m - 22, h);
    }
    return centreX + 26;
}

double PanelDataFooterView::drawSeparator(QPainter& painter, double x) const
{
    // A line one unit wide, from 16 below the middle of the footer to 18 above it.
    fillRect(painter, x + 6, height() / 2.0 - 16, 1, 34,
        DarkAppearanceColours::withAlpha(DarkAppearanceColours::quaternaryLabel(), 0.6), height());
    return x + Layout::separatorAdvance;
}

double PanelDataFooterView::drawDotMetrics(
    QPainter& painter, const QList<FooterDotMetric>& metrics, double x) const
{
    using namespace DarkAppearanceColours;
    const double h = height();
    const double m = h / 2;
    for (qsizetype k = 0; k < metrics.size(); ++k) {
        const FooterDotMetric& entry = metrics[k];
        const double column = x + Layout::columnPitch * double(k);
        const bool highlighted
            = PanelDataFooterAccentPolicy::resourceMetricIsHighlighted(entry.metric, m_hoveredMetric);
        // The charging state goes in with the value, so the warning can depend on more than the
        // percentage. If no snapshot is held, it is passed as unknown.
        const bool warning = Layout::isWarning(
            entry.metric, entry.value, m_snapshot ? m_snapshot->batteryCharging : std::nullopt);
        drawText(painter, SystemStatsFormatter::percentLabel(entry.value), valueFont(),
            warning ? systemRed() : label(), column, m + 8, h);
        // A warning outranks the hover highlight, which outranks the plain colour; the title below
        // follows the same order.
        const QColor filled = warning ? systemRed() : highlighted ? brandAccent() : withAlpha(label(), 0.72);
        const int filledCount = Layout::filledDotCount(entry.value);
        // Five dots to a row, 7 apart, filled from the left and from the top row down. Dot 7 is in
        // column 2 of the second row, at column + 14 and m - 6.
        for (int i = 0; i < Layout::dotCount; ++i)
            fillDot(painter, column + 7 * (i % 5), m + 1 - 7 * (i / 5),
                i < filledCount ? filled : quaternaryLabel(), h);
        drawText(painter, entry.title, captionFont(),
            warning           ? systemRed()
                : highlighted ? brandAccent()
                              : secondaryLabel(),
            column, m - 22, h);
    }
    return Layout::dotMetricsEndX(x, metrics.size());
}

// Uses the same offsets as drawDotMetrics(), with a dash for the value and all dots unfilled. Keep
// the two in step, or the columns will jump when the first sample arrives.
double PanelDataFooterView::drawLoadingDotMetrics(QPainter& painter, double x) const
{
    using namespace DarkAppearanceColours;
    const double h = height();
    const double m = h / 2;
    const QList<QString> titles = Layout::loadingTitles();
    for (qsizetype k = 0; k < titles.size(); ++k) {
        const double column = x + Layout::columnPitch * double(k);
        drawText(painter, QStringLiteral("—"), valueFont(), secondaryLabel(), column, m + 8, h);
        for (int i = 0; i < Layout::dotCount; ++i)
            fillDot(painter, column + 7 * (i % 5), m + 1 - 7 * (i / 5), quaternaryLabel(), h);
        drawText(painter, titles[k], captionFont(), secondaryLabel(), column, m - 22, h);
    }
    return Layout::dotMetricsEndX(x, titles.size());
}

// Finds nothing while there is no snapshot, since the hit areas are then empty; presses and
// releases go to the base class.
std::optional<StatsMetric> PanelDataFooterView::metricAt(QPointF point) const
{
    for (const FooterMetricHitRect& hit : m_hitRects) {
        if (hit.rect.contains(point))
            return hit.metric;
    }
    return std::nullopt;
}

void PanelDataFooterView::mousePressEvent(QMouseEvent* event)
{
    // A metric takes its press; the rest of the footer is the panel's background, which moves it.
    if (metricAt(event->position()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void PanelDataFooterView::mouseReleaseEvent(QMouseEvent* event)
{
    // Sends the same signal as a click on a metric's button, for releases that reach the footer
    // itself.
    if (const std::optional<StatsMetric> metric = metricAt(event->position())) {
        emit metricRequested(*metric);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PanelDataFooterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The hit areas are computed from the footer's height, so they go stale when it changes.
    recomputeMetricHitRects();
}

void PanelDataFooterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Looked up on each show, because the footer may by now sit in another window and the native
    // handle may not have existed earlier.
    trackWindow();
    m_waveform->syncScrollTimer();
}

void PanelDataFooterView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Runs after the hide, so isOnScreen() already finds the footer invisible.
    m_waveform->syncScrollTimer();
}

// Moves the event filters to the current top-level widget and its QWindow. Both are needed, as
// window state changes arrive at the widget and expose events at the QWindow. Filters are
// exchanged only when the object differs, so repeated calls are harmless.
void PanelDataFooterView::trackWindow()
{
    QWidget* top = window();
    if (top != m_trackedWindow) {
        if (m_trackedWindow)
            m_trackedWindow->removeEventFilter(this);
        m_trackedWindow = top;
        // A footer that is itself the top-level window gets no filter on itself; its own show and
        // hide handlers cover those events.
        if (top && top != this)
            top->installEventFilter(this);
    }
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (handle != m_trackedHandle) {
        if (m_trackedHandle)
            m_trackedHandle->removeEventFilter(this);
        m_trackedHandle = handle;
        if (handle)
            handle->installEventFilter(this);
    }
}

bool PanelDataFooterView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        // Read the window's state once the event has taken effect.
        QMetaObject::invokeMethod(m_waveform, &NetworkWaveformView::syncScrollTimer, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // The events are only observed and go on to their receiver unless the base class filters them.
    return QWidget::eventFilter(watched, event);
}

bool PanelDataFooterView::isOnScreen() const
{
    const QWidget* top = window();
    // A minimised window can still count as visible in Qt, hence the separate test of its state.
    if (!isVisible() || !top || (top->windowState() & Qt::WindowMinimized))
        return false;
    const QWindow* handle = top->windowHandle();
    // Without a native handle nothing can be on screen, so the answer is no.
    return handle && handle->isExposed();
}

} // namespace quorvel
