/*
 * Announces a left-button press before the stock button handles it and its end after, so handlers
 * of clicked() still run with tracking on.
 */
#include "app/status/MemoryInteractionButton.h"

#include <QMouseEvent>

namespace quorvel {

void MemoryInteractionButton::report(bool tracking)
{
    // Repeated reports of the same state stay silent, so true and false strictly alternate for
    // listeners.
    if (m_tracking == tracking)
        return;
    m_tracking = tracking;
    emit trackingChanged(tracking);
}

void MemoryInteractionButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        report(true);
    QPushButton::mousePressEvent(event);
}

void MemoryInteractionButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        report(false);
}

} // namespace quorvel
