#include "annotation/ScreenshotAnnotationRenderer.h"

#include "annotation/AnnotationPainter.h"
#include "annotation/ExportShadow.h"
#include "annotation/MosaicPixelation.h"
#include "annotation/ScreenshotAnnotationRendererError.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

using Error = ScreenshotAnnotationRendererError;
constexpr QImage::Format pictureFormat = QImage::Format_RGBA8888_Premultiplied;

std::optional<int> pictureSide(double canvasSide)
{
    const double rounded = std::round(canvasSide); // halves away from zero
    if (std::isnan(rounded) || rounded < 1)
        return 1;
    if (rounded > ScreenshotAnnotationRenderer::maximumSide)
        return std::nullopt;
    return int(rounded);
}

QImage newPicture(QSize size)
{
    QImage picture(size, pictureFormat);
    if (picture.isNull())
        throw Error(Error::Case::invalidBaseImage);
    return picture;
}

// The base stretched to the picture size, in the picture format.
QImage rasterizedBase(const QImage& base, QSize size)
{
    if (base.isNull())
        throw Error(Error::Case::invalidBaseImage);
    QImage raster = base.size() == size ? base.convertToFormat(pictureFormat)
                                        : base.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                              .convertToFormat(pictureFormat);
    if (raster.isNull() || raster.size() != size)
        throw Error(Error::Case::invalidBaseImage);
    return raster;
}

QPainterPath imageOutline(const QRectF& area, bool rounded)
{
    QPainterPath outline;
    if (rounded)
        outline.addRoundedRect(area, std::min(area.width() * 0.5, 16.0), std::min(area.height() * 0.5, 16.0));
    else
        outline.addRect(area);
    return outline;
}

} // namespace

AnnotationSize ScreenshotAnnotationRenderer::canvasSize(const QImage& image)
{
    return AnnotationSize::make(image.width(), image.height());
}

std::optional<QSize> ScreenshotAnnotationRenderer::pictureSize(AnnotationSize canvas)
{
    const std::optional<int> width = pictureSide(canvas.width);
    const std::optional<int> height = pictureSide(canvas.height);
    if (!width || !height || qint64(*width) * *height > maximumPixelCount)
        return std::nullopt;
    return QSize(*width, *height);
}

QImage ScreenshotAnnotationRenderer::decodeImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (declared.isValid() && !pictureSize(AnnotationSize { double(declared.width()), double(declared.height()) }))
        throw Error(Error::Case::invalidBaseImage);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(Error::Case::invalidBaseImage);
    return image;
}

QByteArray ScreenshotAnnotationRenderer::encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw Error(Error::Case::pngEncodingFailed);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !writer.write(image))
        throw Error(Error::Case::pngEncodingFailed);
    return bytes;
}

QImage ScreenshotAnnotationRenderer::renderImage(
    const QImage& base, const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options)
{
    const std::optional<QSize> size = pictureSize(document.canvasSize);
    if (!size)
        throw Error(Error::Case::invalidBaseImage);
    const int margin = options.shadow ? ExportShadow::margin : 0;

    QImage layer = rasterizedBase(base, *size);
    MosaicPixelation::apply(layer, MosaicPixelation::mosaicRects(document));
    if (!document.elements.isEmpty()) {
        QPainter painter(&layer);
        drawAnnotations(painter, document);
    }

    QImage output = newPicture(*size + QSize(2 * margin, 2 * margin));
    output.fill(options.background == ScreenshotExportOptions::Background::plate
            ? QColor::fromRgbF(0.96f, 0.96f, 0.97f)
            : QColor(Qt::transparent));
    const QRectF area(margin, margin, size->width(), size->height());
    QPainter painter(&output);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (options.shadow)
        ExportShadow::draw(painter, imageOutline(area, options.roundedCorners), output.size());
    if (options.roundedCorners) {
        // Filling the outline with the picture as brush gives antialiased corners, which a
        // clip path would not.
        QBrush brush(layer);
        brush.setTransform(QTransform::fromTranslate(margin, margin));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(imageOutline(area, true), brush);
    } else {
        painter.drawImage(QPointF(margin, margin), layer);
    }
    painter.end();
    return output;
}

QByteArray ScreenshotAnnotationRenderer::pngData(const QImage& base, const ScreenshotExportOptions& options)
{
    return pngData(base, ScreenshotAnnotationDocument { canvasSize(base), {} }, options);
}

QByteArray ScreenshotAnnotationRenderer::pngData(
    const QImage& base, const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options)
{
    return encodePng(renderImage(base, document, options));
}

QByteArray ScreenshotAnnotationRenderer::pngData(const QByteArray& baseImageData, const ScreenshotExportOptions& options)
{
    return pngData(decodeImage(baseImageData), options);
}

QByteArray ScreenshotAnnotationRenderer::pngData(const QByteArray& baseImageData,
    const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options)
{
    return pngData(decodeImage(baseImageData), document, options);
}

void ScreenshotAnnotationRenderer::drawAnnotations(QPainter& painter, const ScreenshotAnnotationDocument& document)
{
    const std::optional<QSize> size = pictureSize(document.canvasSize);
    const double height = size ? size->height() : std::round(document.canvasSize.height);
    AnnotationPainter(painter, height).drawAnnotations(document);
}

std::optional<QImage> ScreenshotAnnotationRenderer::mosaicBaseImage(
    const QImage& base, const ScreenshotAnnotationDocument& document)
{
    const QList<AnnotationRect> rects = MosaicPixelation::mosaicRects(document);
    if (rects.isEmpty())
        return std::nullopt;
    const std::optional<QSize> size = pictureSize(document.canvasSize);
    if (!size)
        throw Error(Error::Case::invalidBaseImage);
    QImage picture = rasterizedBase(base, *size);
    MosaicPixelation::apply(picture, rects);
    return picture;
}

} // namespace quorvel
