/*
 * Pixelates the mosaic areas of a picture in place, filling each block from one sampled pixel.
 * mosaicRects gathers the rectangles in canvas units; apply turns each into pixel rows and columns
 * and sizes its blocks from the part inside the picture. Rectangles are handled in list order, so
 * where two overlap the later one samples what the earlier one left. The image must have four
 * bytes per pixel, premultiplied, with alpha in the last byte.
 */
#include "core/annotation/MosaicPixelation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorvel {
namespace {

// The area made integral (outward to whole pixels, y up) and cut to the picture, as rows from
// the top and columns.
struct PixelArea {
    int rowStart = 0;
    int rowEnd = 0;
    int colStart = 0;
    int colEnd = 0;
    bool isEmpty() const { return rowEnd <= rowStart || colEnd <= colStart; }
};

PixelArea pixelArea(const AnnotationRect& rect, int width, int height)
{
    // Expects a normalized rectangle. An x of 10.4 with width 5.2 covers columns 10 up to, not
    // including, 16.
    const double minX = std::max(std::floor(rect.x), 0.0);
    const double maxX = std::min(std::ceil(rect.x + rect.width), double(width));
    const double minY = std::max(std::floor(rect.y), 0.0);
    const double maxY = std::min(std::ceil(rect.y + rect.height), double(height));
    // The negated tests also catch NaN, which must not reach the conversions to int.
    if (!(maxX > minX) || !(maxY > minY))
        return {};
    return { height - int(maxY), height - int(minY), int(minX), int(maxX) };
}

// Source-over of one premultiplied pixel onto another.
inline void blendOnto(uchar* target, const uchar* pixel)
{
    const uint inverse = 255 - pixel[3];
    for (int channel = 0; channel < 4; ++channel)
        target[channel] = uchar(pixel[channel] + (target[channel] * inverse + 127) / 255);
}

void pixelate(QImage& image, const PixelArea& area, int block)
{
    const int half = block / 2;
    for (int row = area.rowStart; row < area.rowEnd; row += block) {
        // The sample comes from the block's middle, held inside the area when the last block is
        // cut short: rows 0 to 22 in blocks of 10 sample row 22 for the last one, not 25.
        const int sampleRow = std::min(row + half, area.rowEnd - 1);
        const int lastRow = std::min(row + block, area.rowEnd);
        for (int col = area.colStart; col < area.colEnd; col += block) {
            const int sampleCol = std::min(col + half, area.colEnd - 1);
            const int lastCol = std::min(col + block, area.colEnd);
            uchar pixel[4];
            // Copied out first, because the sampled pixel lies inside the block and blending
            // changes it midway.
            std::memcpy(pixel, image.constScanLine(sampleRow) + 4 * sampleCol, 4);
            const bool opaque = pixel[3] == 255;
            for (int y = row; y < lastRow; ++y) {
                uchar* line = image.scanLine(y);
                for (int x = col; x < lastCol; ++x) {
                    if (opaque)
                        std::memcpy(line + 4 * x, pixel, 4);
                    else
                        blendOnto(line + 4 * x, pixel);
                }
            }
        }
    }
}

} // namespace

QList<AnnotationRect> MosaicPixelation::mosaicRects(const ScreenshotAnnotationDocument& document)
{
    QList<AnnotationRect> rects;
    for (const ScreenshotAnnotationElement& element : document.elements) {
        if (element.kind == ScreenshotAnnotationElement::Kind::mosaic && element.rect
            && element.rect->hasArea())
            rects.append(element.rect->normalized());
    }
    return rects;
}

int MosaicPixelation::blockSize(int areaWidth, int areaHeight)
{
    // A fifth of the shorter side, between 4 and 32: 100×60 gives 12, 10×10 gives 4, and 160 or
    // more gives 32.
    const double fifth = std::min(areaWidth, areaHeight) / 5.0;
    return fifth < 32 ? int(std::round(std::max(fifth, 4.0))) : 32;
}

void MosaicPixelation::apply(QImage& image, const QList<AnnotationRect>& rects)
{
    for (const AnnotationRect& rect : rects) {
        const PixelArea area = pixelArea(rect, image.width(), image.height());
        if (area.isEmpty())
            continue;
        pixelate(image, area, blockSize(area.colEnd - area.colStart, area.rowEnd - area.rowStart));
    }
}

} // namespace quorvel
