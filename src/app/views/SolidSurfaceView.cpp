/*
 * Paints a rounded, filled rectangle whose colours and border width all follow from the style
 * fixed at construction.
 */
#include "app/views/SolidSurfaceView.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {

// A grey of the given white level in gamma 2.2, as the surfaces are specified.
QColor grey(double white)
{
    // Rounded to the nearest level: 0.105 gives 26.775 and so 27, 0.12 gives 30.6 and so 31.
    const int level = qRound(255 * white);
    return QColor(level, level, level);
}

} // namespace

SolidSurfaceView::SolidSurfaceView(Style style, qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QColor SolidSurfaceView::backgroundColour() const
{
    return m_style == Style::sidebar ? grey(0.105) : grey(0.12);
}

QColor SolidSurfaceView::borderColour() const
{
    return m_style == Style::hud ? QColor(255, 255, 255, qRound(255 * 0.14)) : QColor(Qt::transparent);
}

void SolidSurfaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half its width (0.5 for hud) is kept free at each edge;
    // otherwise the widget's edge would clip the border's outer half.
    const qreal inset = borderWidth() / 2;
    const QRectF bounds = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, backgroundColour());
    if (borderWidth() > 0) {
        painter.setPen(QPen(borderColour(), borderWidth()));
        painter.drawPath(path);
    }
}

} // namespace quorvel
