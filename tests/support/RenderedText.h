#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

// Black text on white, one line every two line heights from the top left, as a screenshot of a
// document would show it: the images text recognition is tested on.
inline QImage renderedText(const QStringList& lines, QSize size, int pixelSize,
    const QString& family = QStringLiteral("DejaVu Sans"))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = pixelSize + pixelSize / 2;
    for (const QString& line : lines) {
        painter.drawText(pixelSize / 2, y, line);
        y += pixelSize * 2;
    }
    return image;
}
