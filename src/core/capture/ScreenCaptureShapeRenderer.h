#pragma once

#include "core/capture/ScreenCaptureShape.h"

#include <QByteArray>
#include <QImage>

namespace quorvel {

// Shapes a captured image into a PNG: an ellipse keeps the pixels inside the inscribed ellipse
// (antialiased at its edge) and leaves the corners transparent; a rectangle is the same picture
// with an alpha channel. Failures throw ScreenshotAnnotationRendererError.
namespace ScreenCaptureShapeRenderer {

QImage renderImage(const QImage& baseImage, ScreenCaptureShape shape);
QByteArray pngData(const QImage& baseImage, ScreenCaptureShape shape);
QByteArray pngData(const QByteArray& baseImageData, ScreenCaptureShape shape);

} // namespace ScreenCaptureShapeRenderer

} // namespace quorvel
