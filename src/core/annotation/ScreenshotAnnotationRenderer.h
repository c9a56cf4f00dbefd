#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/annotation/ScreenshotExportOptions.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

class QPainter;

namespace quorvel {

// Turns a base image, an annotation document and export options into the finished picture.
// One canvas unit is one output pixel; the picture is W x H (the canvas size rounded, at least
// 1) plus a 28-pixel margin on every side when the shadow is on. Every picture it makes is
// RGBA8888 premultiplied. Failures throw ScreenshotAnnotationRendererError; nothing partial is
// returned. Stateless and safe on any thread, but text needs a QGuiApplication.
namespace ScreenshotAnnotationRenderer {

// A canvas beyond these is refused as an invalid image rather than allocated: a damaged or
// hostile document must not be able to ask for gigabytes.
constexpr int maximumSide = 16384;
constexpr qint64 maximumPixelCount = qint64(8192) * 8192;

// The image's pixel size, each side at least 1.
AnnotationSize canvasSize(const QImage& image);
// W x H of a canvas; absent when it exceeds the limits above.
std::optional<QSize> pictureSize(AnnotationSize canvas);

// Decodes PNG or any other image format Qt reads; throws invalidBaseImage.
QImage decodeImage(const QByteArray& bytes);
// Throws pngEncodingFailed.
QByteArray encodePng(const QImage& image);

QImage renderImage(
    const QImage& base, const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options);
// The effects alone, at the base's own pixel size.
QByteArray pngData(const QImage& base, const ScreenshotExportOptions& options);
QByteArray pngData(
    const QImage& base, const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options);
QByteArray pngData(const QByteArray& baseImageData, const ScreenshotExportOptions& options);
QByteArray pngData(const QByteArray& baseImageData, const ScreenshotAnnotationDocument& document,
    const ScreenshotExportOptions& options);

// The editors' drawing: the painter is in pixels of the W x H picture, origin top-left.
void drawAnnotations(QPainter& painter, const ScreenshotAnnotationDocument& document);
// The base at canvas size with every mosaic area pixelated; absent without a usable mosaic area.
std::optional<QImage> mosaicBaseImage(const QImage& base, const ScreenshotAnnotationDocument& document);

} // namespace ScreenshotAnnotationRenderer

} // namespace quorvel
