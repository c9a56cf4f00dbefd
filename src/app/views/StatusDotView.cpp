/*
 * Draws a filled, antialiased circle, looking its colour up from the current state at each paint.
 */
#include "app/views/StatusDotView.h"

#include <QPainter>

namespace quorvel {

StatusDotView::StatusDotView(State initial, QWidget* parent)
    : QWidget(parent)
    , state(initial)
{
    setFixedSize(7, 7);
}

QColor StatusDotView::colour(State state)
{
    switch (state) {
    case State::active:
        return QColor::fromRgbF(0.52f, 0.51f, 0.91f);
    case State::inactive:
        // White at alpha 46 of 255, about 18 percent, so the background shows through.
        return QColor(255, 255, 255, 46);
    case State::warning:
        return QColor(255, 149, 0);
    }
    // Reached only by a value outside the enum.
    return {};
}

void StatusDotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(state));
    painter.drawEllipse(rect());
}

} // namespace quorvel
