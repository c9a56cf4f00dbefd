/*
 * Serves the canvas its background through a chain of cached images. Painting converts the target
 * to device pixels and asks for the annotated layer, or for the scaled base alone when the
 * document has no elements. Each stage pulls from the one below it and rebuilds only when its own
 * remembered key no longer matches. The stages return references to members, so a result holds
 * only until a later call rebuilds it.
 */
#include "app/annotation/AnnotationCanvasLayers.h"

#include "core/annotation/MosaicPixelation.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"

#include <QPainter>

#include <algorithm>

namespace quorvel {

AnnotationCanvasLayers::AnnotationCanvasLayers(QImage image)
    : m_image(std::move(image))
{
}

const QImage& AnnotationCanvasLayers::displayBase(const ScreenshotAnnotationDocument& document)
{
    const QList<AnnotationRect> rects = MosaicPixelation::mosaicRects(document);
    if (rects.isEmpty()) {
        // Without mosaic areas the pixelated copy is dropped, which frees its memory and forces a
        // fresh one when areas return.
        m_mosaicRects.clear();
        m_mosaicBase = QImage();
        return m_image;
    }
    if (rects == m_mosaicRects && !m_mosaicBase.isNull())
        return m_mosaicBase;
    m_mosaicRects = rects;
    // A base that cannot be pixelated is shown as it is, and not tried again for these areas.
    m_mosaicBase = m_image;
    try {
        if (std::optional<QImage> pixelated
            = ScreenshotAnnotationRenderer::mosaicBaseImage(m_image, document))
            m_mosaicBase = std::move(*pixelated);
    } catch (const ScreenshotAnnotationRendererError&) {
    }
    return m_mosaicBase;
}

const QPixmap& AnnotationCanvasLayers::scaledBase(
    QSize pixelSize, qreal devicePixelRatio, const ScreenshotAnnotationDocument& document)
{
    const QList<AnnotationRect> rects = MosaicPixelation::mosaicRects(document);
    if (m_baseLayer.isNull() || m_baseLayer.size() != pixelSize || rects != m_baseLayerRects) {
        QImage scaled
            = displayBase(document).scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // An opaque screenshot stays opaque, so that painting it copies instead of blending.
        if (!m_image.hasAlphaChannel())
            scaled.convertTo(QImage::Format_RGB32);
        m_baseLayer = QPixmap::fromImage(std::move(scaled));
        // With a ratio of 2, a pixmap of 800 by 600 pixels covers 400 by 300 logical units, so it
        // fills the target without being scaled again.
        m_baseLayer.setDevicePixelRatio(devicePixelRatio);
        m_baseLayerRects = rects;
    }
    return m_baseLayer;
}

const QPixmap& AnnotationCanvasLayers::annotatedLayer(
    QSize pixelSize, qreal devicePixelRatio, const ScreenshotAnnotationDocument& document)
{
    const QPixmap& base = scaledBase(pixelSize, devicePixelRatio, document);
    // Documents share their element lists, so an unchanged one compares at once.
    if (m_annotatedLayer.isNull() || m_annotatedBase != base.cacheKey() || !(document == m_layerDocument)) {
        // Drawn on a copy, so the base stays free of annotations and can be reused for the next
        // document.
        m_annotatedLayer = base.copy();
        QPainter painter(&m_annotatedLayer);
        // The painter works in logical units here. At 1600 pixels, a ratio of 2 and a canvas 400
        // wide, the logical width is 800 and the scale 2. The lower bound of 1.0 prevents a
        // division by zero for an empty canvas.
        const QSizeF logical = QSizeF(pixelSize) / devicePixelRatio;
        painter.scale(logical.width() / std::max(document.canvasSize.width, 1.0),
            logical.height() / std::max(document.canvasSize.height, 1.0));
        ScreenshotAnnotationRenderer::drawAnnotations(painter, document);
        // Qt gives a changed pixmap a new cache key, so a rebuilt base is noticed without
        // comparing pixels.
        m_annotatedBase = base.cacheKey();
        m_layerDocument = document;
    }
    return m_annotatedLayer;
}

void AnnotationCanvasLayers::paint(QPainter& painter, const QRect& target, qreal devicePixelRatio,
    const ScreenshotAnnotationDocument& document)
{
    // Rounded to whole pixels: 301 units at a ratio of 1.5 make 451.5, hence 452. A view with no
    // room for the image stops at the next check, before anything is scaled.
    const QSize pixelSize = (QSizeF(target.size()) * devicePixelRatio).toSize();
    if (pixelSize.isEmpty())
        return;
    painter.drawPixmap(target.topLeft(),
        document.elements.isEmpty() ? scaledBase(pixelSize, devicePixelRatio, document)
                                    : annotatedLayer(pixelSize, devicePixelRatio, document));
}

} // namespace quorvel
