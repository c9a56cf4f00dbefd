/*
 * Checks how a colour picker maps a pointer position to a pixel of a display's picture, and where
 * its badge is placed. The first test paints one coloured pixel and reads it back through the
 * snapshot; the second compares badge rectangles near the edges of a view.
 */
#include "core/capture/ColorPickerBadgeLayout.h"
#include "core/capture/ColorPickerDisplaySnapshot.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ColorPickerDisplaySnapshot, ReadsThePixelUnderAPointWithYGrowingUpward)
{
    struct Case {
        QSize image;
        ScreenSelectionRect frame;
        double x, y;
        QPoint pixel;
    };
    // In the first case the scale is 2880 / 1440 = 2, so x is 10.7 * 2 = 21.4, cut to 21, and y is
    // (900 - 20.2) * 2 = 1759.6, cut to 1759.
    const Case cases[] = {
        { { 2880, 1800 }, { 0, 0, 1440, 900 }, 10.7, 20.2, { 21, 1759 } },
        { { 100, 50 }, { 200, 0, 100, 50 }, 0, 50, { 0, 0 } }, // top-left corner
        { { 100, 50 }, { 0, 0, 100, 50 }, 100, 50, { 99, 0 } }, // on the right and top edges
        { { 100, 50 }, { 0, 0, 100, 50 }, 500, -40, { 99, 49 } }, // beyond: the edge pixels
        { { 100, 50 }, { 0, 0, 100, 50 }, -3, 0, { 0, 49 } },
    };
    for (const Case& c : cases) {
        QImage image(c.image, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The rest is black, so a read one pixel off gives #000000.
        image.setPixel(c.pixel, qRgb(10, 171, 255));
        const std::optional<ColorPickerDisplaySnapshot> snapshot
            = ColorPickerDisplaySnapshot::make(c.frame, image);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->pixel(c.x, c.y), c.pixel) << c.x << "," << c.y;
        const std::optional<ScreenColor> color = snapshot->color(c.x, c.y);
        ASSERT_TRUE(color);
        EXPECT_EQ(color->hexString(), QStringLiteral("#0AABFF"));
    }
    EXPECT_FALSE(ColorPickerDisplaySnapshot::make({ 0, 0, 10, 10 }, QImage()));
}

TEST(ColorPickerBadgeLayout, SitsRightBelowThePointerAndFlipsAtTheEdgesStayingInside)
{
    const QRectF bounds(0, 0, 1280, 800);
    const QSizeF text(58, 15); // badge 100 by 34
    struct Case {
        QPointF pointer;
        QRectF badge;
    };
    // The gap to the pointer is 14, and each axis flips alone: at (1279, 10) x becomes 1279 - 14 -
    // 100 = 1165 while y stays at 10 + 14 = 24.
    const Case cases[] = {
        { { 100, 100 }, { 114, 114, 100, 34 } },
        { { 1270, 790 }, { 1156, 742, 100, 34 } }, // bottom-right: left of and above
        { { 0, 0 }, { 14, 14, 100, 34 } },
        { { 1279, 10 }, { 1165, 24, 100, 34 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorPickerBadgeLayout::badgeRect(text, c.pointer, bounds), c.badge) << c.pointer.x();
    // A view smaller than the badge: the right margin and the top margin win.
    EXPECT_EQ(
        ColorPickerBadgeLayout::badgeRect(text, { 20, 20 }, QRectF(0, 0, 60, 30)).topLeft(), QPointF(-46, 6));
}
