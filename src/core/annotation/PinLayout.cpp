/*
 * Computes the size and place of a floating pin by arithmetic alone, without stored state. A
 * caller gets a content size from the image, or from a text measured at textMeasureWidth(), and
 * hands that size to contentRect() together with the pin's index.
 */
#include "core/annotation/PinLayout.h"

#include <algorithm>
#include <cmath>

namespace quorvel::PinLayout {
namespace {

constexpr double screenshotShare = 0.72;
constexpr QSizeF smallestImageArea(220, 140);
constexpr double textWidthShare = 0.4;
constexpr double textHeightShare = 0.6;
constexpr double widestText = 440;
constexpr double tallestText = 480;
constexpr double textSideInsets = 24;
constexpr double textTopBottomInsets = 20;
// Room for the scroll view's frame, so a text that fits shows no scroll bar.
constexpr double textFrameSlack = 4;
constexpr double narrowestText = 220;
constexpr double shortestTextArea = 96;
constexpr double rightMargin = 32;
constexpr double topMargin = 48;

double textWidthLimit(const QRectF& visibleArea)
{
    return std::min(visibleArea.width() * textWidthShare, widestText);
}

} // namespace

QRectF fallbackVisibleArea()
{
    return QRectF(0, 0, 900, 700);
}

QSizeF screenshotContentSize(QSizeF imageSize, const QRectF& visibleArea)
{
    const double widthLimit = visibleArea.width() * screenshotShare;
    // The bar comes off before scaling so that image and bar together stay in the share: a 700
    // high area leaves 504 - 42 = 462.
    const double heightLimit = std::max(visibleArea.height() * screenshotShare - barHeight, 140.0);
    // Sides of 1 or less count as 1, which keeps the divisions below defined for an empty size.
    const double width = imageSize.width() <= 1 ? 1 : imageSize.width();
    const double height = imageSize.height() <= 1 ? 1 : imageSize.height();
    const double scale = std::min(heightLimit / height, widthLimit / width);
    const double factor = scale > 1 ? 1 : scale;
    // Each side is raised on its own, so a 100 × 50 image gets an area of 220 × 140.
    const QSizeF area(std::max(width * factor, smallestImageArea.width()),
        std::max(height * factor, smallestImageArea.height()));
    return QSizeF(area.width(), area.height() + barHeight);
}

double textMeasureWidth(const QRectF& visibleArea)
{
    return textWidthLimit(visibleArea) - textSideInsets;
}

QSizeF textContentSize(QSizeF measured, const QRectF& visibleArea)
{
    const double heightLimit = std::min(visibleArea.height() * textHeightShare, tallestText);
    // The minimum is applied last and wins over the limit: a visible width of 500 allows 200, yet
    // the pin is 220 wide.
    const double width = std::max(
        std::min(textWidthLimit(visibleArea), std::ceil(measured.width()) + textSideInsets + textFrameSlack),
        narrowestText);
    const double textArea
        = std::max(std::min(heightLimit, std::ceil(measured.height()) + textTopBottomInsets + textFrameSlack),
            shortestTextArea);
    return QSizeF(width, textArea + barHeight);
}

QRectF contentRect(QSizeF content, const QRectF& visibleArea, int cascadeIndex)
{
    // The second modulo brings negative indexes into range: -1 gives 7, and 9 gives 1.
    const int step = ((cascadeIndex % cascadeLength) + cascadeLength) % cascadeLength;
    const double offset = step * cascadeStep;
    return QRectF(QPointF(visibleArea.right() - content.width() - rightMargin - offset,
                      visibleArea.top() + topMargin + offset),
        content);
}

} // namespace quorvel::PinLayout
