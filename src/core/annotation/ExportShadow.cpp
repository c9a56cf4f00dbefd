#include "annotation/ExportShadow.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace quorvel {
namespace {

// One box-blur pass along rows (or columns) of an 8-bit mask, with a running sum.
void boxBlur(QImage& mask, int radius, bool alongRows)
{
    const int width = mask.width();
    const int height = mask.height();
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const qsizetype stride = alongRows ? 1 : mask.bytesPerLine();
    const int window = 2 * radius + 1;
    std::vector<uchar> copy(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        uchar* start = alongRows ? mask.scanLine(line) : mask.bits() + line;
        for (int i = 0; i < length; ++i)
            copy[size_t(i)] = start[i * stride];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? copy[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            start[i * stride] = uchar((sum + window / 2) / window);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < length ? copy[size_t(entering)] : 0) - (leaving >= 0 ? copy[size_t(leaving)] : 0);
        }
    }
}

} // namespace

void ExportShadow::draw(QPainter& painter, const QPainterPath& outline, QSize pictureSize)
{
    QImage mask(pictureSize, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.fillPath(outline.translated(0, offsetDown), Qt::black);
    }
    // Three box passes approximate a Gaussian of sigma blur / 2.
    const int radius = 6;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, radius, true);
        boxBlur(mask, radius, false);
    }
    QImage shadow(pictureSize, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, 0.32f));
        shadowPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        shadowPainter.drawImage(0, 0, mask);
    }
    painter.drawImage(0, 0, shadow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, QColor::fromRgbF(0, 0, 0, 0.28f));
    painter.restore();
}

} // namespace quorvel
