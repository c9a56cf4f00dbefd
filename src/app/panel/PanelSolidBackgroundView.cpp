/*
 * Fills the exposed area with the dark window colour; WA_OpaquePaintEvent keeps Qt from erasing it
 * first, so paintEvent has to cover all of the rectangle it is given.
 */
#include "app/panel/PanelSolidBackgroundView.h"

#include "app/views/DarkAppearanceColours.h"

#include <QPaintEvent>
#include <QPainter>

namespace quorvel {

PanelSolidBackgroundView::PanelSolidBackgroundView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QColor PanelSolidBackgroundView::backgroundColour()
{
    return DarkAppearanceColours::windowBackground();
}

void PanelSolidBackgroundView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColour());
}

} // namespace quorvel
