#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <QImage>
#include <QList>
#include <QRect>

namespace quorvel {

// The mosaic areas of a document, pixelated into the base picture before anything is drawn
// over it.
namespace MosaicPixelation {

// Every mosaic element's rectangle with both extents non-zero, normalised, in element order.
QList<AnnotationRect> mosaicRects(const ScreenshotAnnotationDocument& document);

// 4 to 32 pixels: a fifth of the shorter side of the area in pixels.
int blockSize(int areaWidth, int areaHeight);

// Pixelates each area in turn in `image` (RGBA8888 premultiplied, canvas units are its pixels
// with y up), so an overlap is pixelated twice. Each block takes the colour at its centre, or
// at the area's last row or column for blocks cut short at the edge.
void apply(QImage& image, const QList<AnnotationRect>& rects);

} // namespace MosaicPixelation

} // namespace quorvel
