/*
 * Drawing helpers that take positions measured upward from the footer's bottom edge and turn them
 * into the painter's downward coordinates. Shapes are placed by their top edge and text by its
 * baseline, so each helper corrects for the difference.
 */
#include "app/panel/PanelDataFooterPainting.h"

#include "app/views/SystemFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::PanelDataFooterPainting {

QFont captionFont()
{
    return systemFont(8.5, QFont::Medium);
}

QFont valueFont()
{
    return systemFont(10.5, QFont::DemiBold);
}

QFont ringValueFont()
{
    return systemFont(9.5, QFont::DemiBold);
}

double textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

void drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, double x,
    double yUp, double height)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    // QPainter places text by its baseline, which lies one descent above the bottom of the line
    // box. With height 60, yUp 8 and a descent of 2, the baseline is at 50.
    painter.drawText(QPointF(x, flippedY(yUp, height) - metrics.descent()), text);
}

void drawCentredText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
    double x, double yUp, double height)
{
    drawText(painter, text, font, colour, x - textWidth(text, font) / 2, yUp, height);
}

void fillRect(QPainter& painter, double x, double yUp, double width, double rectHeight, const QColor& colour,
    double height)
{
    // The top edge is yUp + rectHeight before flipping.
    painter.fillRect(QRectF(x, flippedY(yUp + rectHeight, height), width, rectHeight), colour);
}

void fillPill(QPainter& painter, double x, double yUp, const QColor& colour, double height)
{
    constexpr double pillWidth = 2.5;
    constexpr double pillHeight = 3;
    QPainterPath pill;
    pill.addRoundedRect(QRectF(x, flippedY(yUp + pillHeight, height), pillWidth, pillHeight), 1.25, 1.25);
    painter.fillPath(pill, colour);
}

} // namespace quorvel::PanelDataFooterPainting
