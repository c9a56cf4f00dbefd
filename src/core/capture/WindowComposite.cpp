/*
 * Draws a window picture over four opaque blocks of colour sampled near its corners. The sampling
 * plan gives one point per quarter, in the same order as the quarter rectangles, so index k links
 * a point to its block.
 */
#include "core/capture/WindowComposite.h"

#include "core/capture/WindowCompositeSamplingPlan.h"

#include <QColor>
#include <QPainter>

namespace quorvel {

std::optional<QImage> WindowComposite::composite(const QImage& window)
{
    const int width = window.width();
    const int height = window.height();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const std::optional<QList<QPoint>> points = WindowCompositeSamplingPlan::samplePoints(width, height);
    if (!points)
        return std::nullopt;
    const QImage sampling = window.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage canvas(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (sampling.isNull() || canvas.isNull())
        return std::nullopt;
    const int halfW = width / 2;
    const int halfH = height / 2;
    // Bottom-left, bottom-right, top-left, top-right, in rows counted from the top.
    const QRect quarters[] = {
        { 0, height - halfH, halfW, halfH },
        { halfW, height - halfH, width - halfW, halfH },
        { 0, 0, halfW, height - halfH },
        { halfW, 0, width - halfW, height - halfH },
    };
    QPainter painter(&canvas);
    for (qsizetype k = 0; k < points->size(); ++k) {
        const QPoint point = points->at(k);
        // Rows may be padded: a pixel is found through its row's own start.
        const uchar* pixel = sampling.constScanLine(point.y()) + 4 * point.x();
        painter.fillRect(quarters[k], QColor(pixel[0], pixel[1], pixel[2]));
    }
    painter.drawImage(QPoint(0, 0), sampling);
    painter.end();
    return canvas;
}

} // namespace quorvel
