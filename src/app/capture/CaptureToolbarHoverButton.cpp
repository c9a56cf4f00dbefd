/*
 * Lets QToolButton handle enter, leave and hide events first, then reports the hover state through
 * one signal.
 */
#include "app/capture/CaptureToolbarHoverButton.h"

namespace quorvel {

CaptureToolbarHoverButton::CaptureToolbarHoverButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void CaptureToolbarHoverButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    tell(true);
}

void CaptureToolbarHoverButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    tell(false);
}

// A hide after a leave reports false a second time, so receivers must accept repeats.
void CaptureToolbarHoverButton::hideEvent(QHideEvent* event)
{
    QToolButton::hideEvent(event);
    tell(false);
}

void CaptureToolbarHoverButton::tell(bool hovered)
{
    emit hoverChanged(hovered);
}

} // namespace quorvel
