/*
 * Elides the text to the contents width at each paint and sets the tooltip from the same result.
 */
#include "app/views/TailCutLabel.h"

#include <QPainter>

namespace quorvel {

QSize TailCutLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text's width.
    return { 0, QLabel::minimumSizeHint().height() };
}

void TailCutLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment()), shown);
    setToolTip(shown == text() ? QString() : text());
}

} // namespace quorvel
