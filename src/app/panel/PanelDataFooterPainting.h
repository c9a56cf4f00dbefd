#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace quorvel::PanelDataFooterPainting {

// The footer is measured with y growing upward from its bottom edge; `height` is the footer's.
inline double flippedY(double yUp, double height)
{
    return height - yUp;
}

QFont captionFont(); // titles and ring captions
QFont valueFont(); // percentages and rates
QFont ringValueFont();

double textWidth(const QString& text, const QFont& font);
// Draws one line of text whose line box has its lower-left corner at (x, yUp).
void drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, double x,
    double yUp, double height);
// The same, centred horizontally on x.
void drawCentredText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
    double x, double yUp, double height);
// Fills a rectangle given in upward coordinates.
void fillRect(QPainter& painter, double x, double yUp, double width, double rectHeight, const QColor& colour,
    double height);
// One of the small rounded pills that stand for an empty slot of the network graph.
void fillPill(QPainter& painter, double x, double yUp, const QColor& colour, double height);

} // namespace quorvel::PanelDataFooterPainting
