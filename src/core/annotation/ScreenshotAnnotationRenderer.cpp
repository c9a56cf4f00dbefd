/*
 * Produces the exported picture and its PNG bytes. The base is stretched to the canvas size,
 * mosaic areas are pixelated, the elements are drawn on top, and corners, plate and shadow come
 * last. The pngData() overloads all lead to renderImage() and encodePng(), with decodeImage()
 * first when the base comes as bytes. pictureSize() sets the limits for canvases and declared
 * image sizes alike, and failures here are thrown as ScreenshotAnnotationRendererError.
 */
#include "core/annotation/ScreenshotAnnotationRenderer.h"

#include "core/annotation/AnnotationPainter.h"
#include "core/annotation/ExportShadow.h"
#include "core/annotation/MosaicPixelation.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"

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
// Its bytes lie in the order R, G, B, A on every platform, which isOpaque() relies on, and it is
// the format MosaicPixelation::apply() expects.
constexpr QImage::Format pictureFormat = QImage::Format_RGBA8888_Premultiplied;

// Turns a canvas side into whole pixels: 0.4 becomes 1, 2.5 becomes 3, and a side above the
// maximum, infinity included, gives nullopt.
std::optional<int> pictureSide(double canvasSide)
{
    const double rounded = std::round(canvasSide); // halves away from zero
    // NaN has to be caught here, since it compares false with everything and would otherwise reach
    // the int conversion, which is undefined for it.
    if (std::isnan(rounded) || rounded < 1)
        return 1;
    if (rounded > ScreenshotAnnotationRenderer::maximumSide)
        return std::nullopt;
    return int(rounded);
}

// QImage reports a failed allocation as a null image, turned into an exception here. The pixels
// start uninitialised, so the caller must fill them.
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
    QImage raster = base.size() == size
        ? base.convertToFormat(pictureFormat)
        : base.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(pictureFormat);
    // Scaling and converting also return a null image when memory runs out.
    if (raster.isNull() || raster.size() != size)
        throw Error(Error::Case::invalidBaseImage);
    return raster;
}

// Painting over a picture never lowers its alpha, so one without transparent pixels stays so.
bool isOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (line[4 * x + 3] != 255)
                return false;
        }
    }
    return true;
}

QColor plateColor()
{
    return QColor::fromRgbF(0.96f, 0.96f, 0.97f);
}

// The radius is 16 but at most half of each side, so an area 20 wide gets a horizontal radius of
// 10.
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
    // Multiplied as qint64 because the product of two int sides could overflow before the
    // comparison.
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
    // The size declared in the image header is checked before read(), so an image over the limits
    // is refused without decoding its pixels.
    if (declared.isValid()
        && !pictureSize(AnnotationSize { double(declared.width()), double(declared.height()) }))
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

    QImage picture = rasterizedBase(base, *size);
    // Must come before drawing, or the annotations lying over a mosaic would be pixelated with it.
    // It also changes the pixels directly, so it runs before a painter is open on the picture.
    MosaicPixelation::apply(picture, MosaicPixelation::mosaicRects(document));
    QPainter painter(&picture);
    if (!document.elements.isEmpty())
        drawAnnotations(painter, document);
    // Without a shadow the picture keeps its size, so the effects are applied in place: a 4K
    // screenshot then costs one full-size buffer, not three.
    if (!options.shadow) {
        painter.setRenderHint(QPainter::Antialiasing);
        if (options.roundedCorners) {
            // Under the odd-even rule the rectangle plus the rounded outline inside it fills only
            // the four corner pieces. DestinationOut then erases the picture there, in proportion
            // to the antialiased coverage.
            QPainterPath corners;
            corners.setFillRule(Qt::OddEvenFill);
            corners.addRect(picture.rect());
            corners.addPath(imageOutline(picture.rect(), true));
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.fillPath(corners, Qt::black);
        }
        // DestinationOver paints beneath what is there, so the plate shows only through
        // transparent pixels. It has to follow the corner cut, which would otherwise erase the
        // plate as well.
        if (options.background == ScreenshotExportOptions::Background::plate) {
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            painter.fillRect(picture.rect(), plateColor());
        }
        painter.end();
        return picture;
    }
    // The picture is read from here on, by isOpaque() and as a brush or image, so painting on it
    // must be finished.
    painter.end();

    const int margin = ExportShadow::margin;
    // The margin is added on both sides: with a margin of 10, an 800 × 600 picture would need 820
    // × 620.
    QImage output = newPicture(*size + QSize(2 * margin, 2 * margin));
    output.fill(options.background == ScreenshotExportOptions::Background::plate ? plateColor()
                                                                                 : QColor(Qt::transparent));
    const QRectF area(margin, margin, size->width(), size->height());
    QPainter outputPainter(&output);
    // The picture's corners are not cut in this branch, so its opacity is tested on the full
    // rectangle and the rounding reaches the shadow through the outline.
    ExportShadow::draw(outputPainter, imageOutline(area, options.roundedCorners), output.size(),
        area.toRect(), isOpaque(picture));
    if (options.roundedCorners) {
        // Filling the outline with the picture as brush gives antialiased corners, which a
        // clip path would not.
        QBrush brush(picture);
        // A texture brush starts at the painter's origin, so without this shift the picture would
        // be offset by the margin inside its outline.
        brush.setTransform(QTransform::fromTranslate(margin, margin));
        outputPainter.setRenderHint(QPainter::Antialiasing);
        outputPainter.fillPath(imageOutline(area, true), brush);
    } else {
        outputPainter.drawImage(QPointF(margin, margin), picture);
    }
    outputPainter.end();
    return output;
}

// An empty document with the base's own size sends a plain image down the same path, so the export
// options act as they do on an annotated one.
QByteArray ScreenshotAnnotationRenderer::pngData(const QImage& base, const ScreenshotExportOptions& options)
{
    return pngData(base, ScreenshotAnnotationDocument { canvasSize(base), {} }, options);
}

QByteArray ScreenshotAnnotationRenderer::pngData(
    const QImage& base, const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options)
{
    return encodePng(renderImage(base, document, options));
}

QByteArray ScreenshotAnnotationRenderer::pngData(
    const QByteArray& baseImageData, const ScreenshotExportOptions& options)
{
    return pngData(decodeImage(baseImageData), options);
}

QByteArray ScreenshotAnnotationRenderer::pngData(const QByteArray& baseImageData,
    const ScreenshotAnnotationDocument& document, const ScreenshotExportOptions& options)
{
    return pngData(decodeImage(baseImageData), document, options);
}

// Uses the rounded picture height, as renderImage() does, so a canvas 600.4 high is drawn as 600.
// A canvas over the limits does not throw here; its rounded height is used. Mosaic areas are not
// pixelated by this call, and mosaicBaseImage() supplies a base where they are.
void ScreenshotAnnotationRenderer::drawAnnotations(
    QPainter& painter, const ScreenshotAnnotationDocument& document)
{
    const std::optional<QSize> size = pictureSize(document.canvasSize);
    const double height = size ? size->height() : std::round(document.canvasSize.height);
    AnnotationPainter(painter, height).drawAnnotations(document);
}

// Returns nullopt when the document has no mosaic area, so the caller can keep its base and no
// copy is made. That test comes first, so an oversized canvas throws only if there is something to
// pixelate.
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
