#include "core/annotation/ExportShadow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace quorvel {
namespace {

// One box-blur pass along each row of an 8-bit mask, with a running sum.
void blurRows(QImage& mask, int radius)
{
    const int width = mask.width();
    const int window = 2 * radius + 1;
    std::vector<uchar> copy(static_cast<size_t>(width));
    for (int y = 0; y < mask.height(); ++y) {
        uchar* line = mask.scanLine(y);
        std::copy(line, line + width, copy.begin());
        int sum = 0;
        for (int x = 0; x <= radius && x < width; ++x)
            sum += copy[size_t(x)];
        for (int x = 0; x < width; ++x) {
            line[x] = uchar((sum + window / 2) / window);
            const int leaving = x - radius;
            const int entering = x + radius + 1;
            sum += (entering < width ? copy[size_t(entering)] : 0)
                - (leaving >= 0 ? copy[size_t(leaving)] : 0);
        }
    }
}

// The same down each column, walked row by row so that memory is read in order; `scale`
// multiplies the result (the last pass fades the shadow to its opacity). The rows still in the
// window are kept in a ring, so no copy of the mask is needed.
void blurColumns(QImage& mask, int radius, double scale)
{
    const int width = mask.width();
    const int height = mask.height();
    const int window = 2 * radius + 1;
    const int divisor = int(window / scale);
    std::vector<int> sums(static_cast<size_t>(width), 0);
    std::vector<uchar> ring(
        static_cast<size_t>(window) * size_t(width), 0); // original rows y - radius ... y + radius
    const auto ringRow = [&](int y) { return ring.data() + size_t((y + window) % window) * size_t(width); };
    for (int y = 0; y <= radius && y < height; ++y) {
        const uchar* row = mask.constScanLine(y);
        std::copy(row, row + width, ringRow(y));
        for (int x = 0; x < width; ++x)
            sums[size_t(x)] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        const int leaving = y - radius;
        const int entering = y + radius + 1;
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = uchar((sums[size_t(x)] + divisor / 2) / divisor);
        if (leaving >= 0) {
            const uchar* row = ringRow(leaving);
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] -= row[x];
        }
        if (entering < height) {
            const uchar* row = mask.constScanLine(entering);
            std::copy(row, row + width, ringRow(entering));
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] += row[x];
        }
    }
}

// The blurred shadow over `region` of the picture, worked out on a mask that reaches as far
// beyond the region as the blur does, so the region's pixels come out exact.
void drawShadowRegion(
    QPainter& painter, const QPainterPath& outline, const QRect& region, const QRect& picture)
{
    const int radius = 6; // three box passes approximate a Gaussian of sigma blur / 2
    const int reach = 3 * radius + 2;
    const QRect worked = region.adjusted(-reach, -reach, reach, reach).intersected(picture);
    if (region.isEmpty() || worked.isEmpty())
        return;
    QImage mask(worked.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.fillPath(
            outline.translated(-worked.x(), ExportShadow::offsetDown - worked.y()), Qt::black);
    }
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(mask, radius);
        blurColumns(mask, radius, pass == 2 ? 0.32 : 1);
    }
    // An 8-bit mask drawn as an image is black with the mask as alpha: the shadow itself.
    painter.drawImage(region.topLeft(), mask, region.translated(-worked.topLeft()));
}

} // namespace

void ExportShadow::draw(QPainter& painter, const QPainterPath& outline, QSize pictureSize,
    const QRect& imageArea, bool opaqueImage)
{
    const QRect picture(QPoint(0, 0), pictureSize);
    if (!opaqueImage) {
        drawShadowRegion(painter, outline, picture, picture);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, QColor::fromRgbF(0, 0, 0, 0.28f));
        painter.restore();
        return;
    }
    // The margin all round plus the corner rounding just inside the image area.
    const int inset = 17;
    const int top = imageArea.top() + inset;
    const int bottom = imageArea.bottom() + 1 - inset;
    const int left = imageArea.left() + inset;
    const int right = imageArea.right() + 1 - inset;
    drawShadowRegion(painter, outline, QRect(0, 0, picture.width(), top), picture);
    drawShadowRegion(painter, outline, QRect(0, bottom, picture.width(), picture.height() - bottom), picture);
    drawShadowRegion(painter, outline, QRect(0, top, left, bottom - top), picture);
    drawShadowRegion(painter, outline, QRect(right, top, picture.width() - right, bottom - top), picture);
}

} // namespace quorvel
