/*
 * Shows a fixed-height row in a scroll area whose own bars are switched off, and lays a 4-pixel
 * bar over the lower edge instead. The hidden horizontal bar holds the position: wheel turns set
 * it, drags of the indicator are passed on to it, and its range and value are copied to the
 * indicator.
 */
#include "app/views/HorizontalScrollStrip.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace quorvel {
namespace {

constexpr int indicatorHeight = 4;

} // namespace

HorizontalScrollStrip::HorizontalScrollStrip(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
    , m_indicator(new QScrollBar(Qt::Horizontal, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content widens with the viewport but stops shrinking at its minimum width; what then
    // sticks out is the scroll range.
    setWidgetResizable(true);
    setWidget(content);
    setFixedHeight(content->height());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setBackgroundRole(content->backgroundRole());

    m_indicator->setObjectName(QStringLiteral("scrollStripIndicator"));
    m_indicator->setStyleSheet(QStringLiteral(
        "QScrollBar { background: transparent; height: 4px; }"
        "QScrollBar::handle { background: rgba(128, 128, 128, 150); border-radius: 2px; min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));
    // The hidden bar follows the viewport's range; the indicator mirrors it both ways.
    QScrollBar* bar = horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
        m_indicator->setRange(minimum, maximum);
        // The page step sets the handle's length, so it is copied along with the range.
        m_indicator->setPageStep(horizontalScrollBar()->pageStep());
        m_indicator->setVisible(maximum > minimum);
    });
    connect(bar, &QScrollBar::valueChanged, m_indicator, &QScrollBar::setValue);
    // The two connections do not loop, because setValue() emits nothing when the value stays the
    // same.
    connect(m_indicator, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    m_indicator->hide();
}

void HorizontalScrollStrip::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeIndicator();
}

void HorizontalScrollStrip::wheelEvent(QWheelEvent* event)
{
    // A plain wheel turns vertically; in a one-row strip that can only mean sideways.
    const QPoint delta = event->angleDelta();
    const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() == bar->minimum()) {
        // With nothing to scroll, the event is left for a parent to use.
        event->ignore();
        return;
    }
    // One usual wheel notch is 120, which moves the content by 60 pixels; a positive turn goes
    // towards the start.
    bar->setValue(bar->value() - steps / 2);
    event->accept();
}

void HorizontalScrollStrip::placeIndicator()
{
    m_indicator->setGeometry(0, height() - indicatorHeight, width(), indicatorHeight);
    // The viewport is a sibling and would otherwise be able to cover the indicator.
    m_indicator->raise();
}

} // namespace quorvel
