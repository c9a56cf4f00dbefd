#pragma once

#include <QRectF>
#include <QSizeF>

// Where a floating pin sits and how large it is, from its content and the visible area of the
// primary screen (the screen without panels and docks), in the screen's own coordinates
// (origin top left, y down). Every size is the content rectangle: the window manager adds its
// title bar above it.
namespace quorvel::PinLayout {

// The bar above the content that holds the pin's one button.
constexpr double barHeight = 42;
// Successive pins step this far left and down, and the ninth lands where the first did.
constexpr double cascadeStep = 28;
constexpr int cascadeLength = 8;

// Used when there is no screen at all.
QRectF fallbackVisibleArea();

// An image of `imageSize` points shrinks to fit 72 % of the visible area (bar included), is
// never enlarged, and gets an area of at least 220 × 140 plus the bar.
QSizeF screenshotContentSize(QSizeF imageSize, const QRectF& visibleArea);

// The width a text is measured in: the widest text area minus its 12-point side insets.
double textMeasureWidth(const QRectF& visibleArea);
// `measured`: the bounding size of the whole text set at textMeasureWidth(). The pin grows with
// its text up to 40 % of the visible width (440 at most) and 60 % of its height (480 at most),
// is at least 220 wide with a text area of at least 96, plus the bar.
QSizeF textContentSize(QSizeF measured, const QRectF& visibleArea);

// The content's top right corner lies 32 points left of and 48 below the visible area's, both
// moved left and down by the cascade step for `cascadeIndex`.
QRectF contentRect(QSizeF content, const QRectF& visibleArea, int cascadeIndex);

} // namespace quorvel::PinLayout
