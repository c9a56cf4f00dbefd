/*
 * Redraws a captured image onto a transparent canvas of the same size, either whole or through an
 * inscribed ellipse, and encodes it as PNG. The byte overload decodes and passes the image to the
 * other pngData(), so both go through renderImage() and its null check.
 */
#include "core/capture/ScreenCaptureShapeRenderer.h"

#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

QImage ScreenCaptureShapeRenderer::renderImage(const QImage& baseImage, ScreenCaptureShape shape)
{
    if (baseImage.isNull())
        throw ScreenshotAnnotationRendererError(ScreenshotAnnotationRendererError::Case::invalidBaseImage);
    QImage canvas(baseImage.size().expandedTo(QSize(1, 1)), QImage::Format_RGBA8888_Premultiplied);
    // QImage is null when its buffer cannot be allocated, so this reports a failed allocation.
    if (canvas.isNull())
        throw ScreenshotAnnotationRendererError(ScreenshotAnnotationRendererError::Case::invalidBaseImage);
    // A new QImage has uninitialized pixels; without this the ellipse's corners would show
    // garbage.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (shape == ScreenCaptureShape::ellipse) {
        // Filling with the image as brush antialiases the edge, which a clip path would not.
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(canvas.rect()));
        painter.fillPath(ellipse, QBrush(baseImage));
    } else {
        painter.drawImage(canvas.rect(), baseImage);
    }
    // The painter points at the canvas, so painting ends before the image is returned.
    painter.end();
    return canvas;
}

QByteArray ScreenCaptureShapeRenderer::pngData(const QImage& baseImage, ScreenCaptureShape shape)
{
    return ScreenshotAnnotationRenderer::encodePng(renderImage(baseImage, shape));
}

QByteArray ScreenCaptureShapeRenderer::pngData(const QByteArray& baseImageData, ScreenCaptureShape shape)
{
    return pngData(ScreenshotAnnotationRenderer::decodeImage(baseImageData), shape);
}

} // namespace quorvel
