#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace quorvel {

// What an annotation canvas paints under the shape being dragged, kept as pixmaps at the size
// the image is shown: the base (pixelated where the document has mosaic areas), and that base
// with the committed document drawn over it. A drag frame then copies one pixmap and draws one
// element, however large the image and however many elements it carries; the base is remade
// only when the view's size or the mosaic areas change, the annotated copy when the document
// changes too. Main thread.
class AnnotationCanvasLayers {
public:
    explicit AnnotationCanvasLayers(QImage image);

    const QImage& image() const { return m_image; }

    // Draws the base and the document into `target`, the image's place in the view.
    void paint(QPainter& painter, const QRect& target, qreal devicePixelRatio,
        const ScreenshotAnnotationDocument& document);

    // The base with every mosaic area of `document` pixelated, at canvas size; the image itself
    // when there is none or pixelating fails. Kept for as long as the areas stay the same.
    const QImage& displayBase(const ScreenshotAnnotationDocument& document);

private:
    const QPixmap& scaledBase(
        QSize pixelSize, qreal devicePixelRatio, const ScreenshotAnnotationDocument& document);
    const QPixmap& annotatedLayer(
        QSize pixelSize, qreal devicePixelRatio, const ScreenshotAnnotationDocument& document);

    QImage m_image;
    // The pixelated base and the areas it was made for.
    QList<AnnotationRect> m_mosaicRects;
    QImage m_mosaicBase;
    // The base at view size, and the mosaic areas it shows.
    QPixmap m_baseLayer;
    QList<AnnotationRect> m_baseLayerRects;
    // The base with the committed document over it, and which base and document it shows.
    QPixmap m_annotatedLayer;
    qint64 m_annotatedBase = 0;
    ScreenshotAnnotationDocument m_layerDocument;
};

} // namespace quorvel
