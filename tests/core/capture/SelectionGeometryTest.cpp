/*
 * Checks the arithmetic that turns drags, nudges and typed sizes into a selection, and a selection
 * into image pixels. Selections are in points with y upward and are kept within bounds; pixel
 * rectangles are scaled and measure y downward from the view's top. The functions work on their
 * arguments alone, so the shared bounds constant is the only common data.
 */
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenCaptureSelectionGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;
namespace Geometry = ScreenCaptureSelectionGeometry;

namespace {

const ScreenSelectionRect bounds { 0, 0, 800, 600 };

} // namespace

TEST(SelectionGeometry, DragsGiveRectanglesInsideTheBounds)
{
    struct Case {
        ScreenSelectionPoint start;
        ScreenSelectionPoint current;
        std::optional<ScreenCaptureAspectLock> lock;
        std::optional<ScreenSelectionRect> expected;
    };
    const auto square = ScreenCaptureAspectLock::square();
    // The pointer is clamped first: 900,-20 becomes 800,0 and gives 700 by 100. A square takes the
    // shorter side, 50 of 200 by 50, but if one side is zero the other sets the size, so a
    // straight drag of 60 gives 60 by 60. The 16:9 row has 100 points of room to the right, hence
    // a height of 100 * 9 / 16 = 56.25.
    const Case cases[] = {
        { { 100, 100 }, { 97, 300 }, std::nullopt, std::nullopt },
        { { 100, 100 }, { 50, 40 }, std::nullopt, ScreenSelectionRect { 50, 40, 50, 60 } },
        { { 100, 100 }, { 900, -20 }, std::nullopt, ScreenSelectionRect { 100, 0, 700, 100 } },
        { { 100, 100 }, { 104, 104 }, std::nullopt, ScreenSelectionRect { 100, 100, 4, 4 } },
        { { 100, 100 }, { 300, 150 }, square, ScreenSelectionRect { 100, 100, 50, 50 } },
        { { 100, 100 }, { 100, 160 }, square, ScreenSelectionRect { 100, 100, 60, 60 } },
        { { 100, 100 }, { 160, 100 }, square, ScreenSelectionRect { 100, 100, 60, 60 } },
        { { 750, 100 }, { 750, 400 }, square, ScreenSelectionRect { 750, 100, 50, 50 } },
        { { 700, 100 }, { 900, 400 }, ScreenCaptureAspectLock::ratio(16, 9),
            ScreenSelectionRect { 700, 100, 100, 56.25 } },
        { { 100, 100 }, { 97, 97 }, square, std::nullopt },
        { { 100, 100 }, { 100, 100 }, square, std::nullopt },
        // Drags toward smaller coordinates keep the start corner.
        { { 300, 300 }, { 200, 250 }, square, ScreenSelectionRect { 250, 250, 50, 50 } },
        { { NAN, 100 }, { 200, 200 }, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geometry::selectionRect(c.start, c.current, bounds, c.lock, 4), c.expected)
            << c.start.x << "," << c.start.y << " -> " << c.current.x << "," << c.current.y;
    }
    // Zero terms are raised to 1, which avoids dividing by zero: 16 / 1 = 16 and 1 / 5 = 0.2.
    EXPECT_EQ(ScreenCaptureAspectLock::ratio(16, 0).value(), 16);
    EXPECT_EQ(ScreenCaptureAspectLock::ratio(0, 5).value(), 0.2);
}

TEST(SelectionGeometry, NudgingAndSizingStayInsideTheBounds)
{
    const ScreenSelectionRect rect { 100, 100, 200, 100 };
    EXPECT_EQ(
        Geometry::adjusted(rect, 0, 0, -1000, 0, bounds, 4), (ScreenSelectionRect { 100, 100, 4, 100 }));
    EXPECT_EQ(
        Geometry::adjusted(rect, 1000, 0, 0, 0, bounds, 4), (ScreenSelectionRect { 600, 100, 200, 100 }));
    // Even with a minimum of 0 the width does not fall below 1.
    EXPECT_EQ(Geometry::adjusted(rect, 0, 0, -1000, 0, bounds, 0).width, 1);
    // When the bounds are smaller than the minimum, the bounds win.
    EXPECT_EQ(Geometry::adjusted(rect, 0, 0, 0, 0, ScreenSelectionRect { 0, 0, 2, 2 }, 4),
        (ScreenSelectionRect { 0, 0, 2, 2 }));

    const ScreenCaptureDisplay retina = ScreenCaptureDisplay::make({ 0, 0, 800, 600 }, 2);
    EXPECT_EQ(Geometry::resizedToPixelSize(rect, 0, 0, retina, bounds, 4),
        (ScreenSelectionRect { 100, 100, 4, 4 }));
    // 1920 pixels at scale 2 are 960 points, which is cut to the 800 available, and x moves from
    // 100 to 0 to make room. The height is 200 / 2 = 100.
    EXPECT_EQ(Geometry::resizedToPixelSize(rect, 1920, 200, retina, bounds, 4),
        (ScreenSelectionRect { 0, 100, 800, 100 }));
    // The new shape fits inside the old size, so the longer side shrinks and the shorter one never
    // grows.
    EXPECT_EQ(Geometry::resizedToAspectRatio({ 0, 0, 400, 100 }, 1, 1, bounds, 4),
        (ScreenSelectionRect { 0, 0, 100, 100 }));
    EXPECT_EQ(Geometry::resizedToAspectRatio({ 0, 0, 100, 400 }, 16, 9, bounds, 4),
        (ScreenSelectionRect { 0, 0, 100, 56.25 }));
}

TEST(SelectionGeometry, PixelSizesAndCropRectangles)
{
    const ScreenSelectionRect rect { 0, 0, 100.25, 0.1 };
    // 100.25 * 2 = 200.5 rounds up to 201, and 0.2 is raised to one pixel.
    EXPECT_EQ(Geometry::pixelSize(rect, ScreenCaptureDisplay::make({}, 2)), QSize(201, 1));
    // A scale below 1 is treated as 1, so the width is 100 and not 50.
    EXPECT_EQ(Geometry::pixelSize(rect, ScreenCaptureDisplay::make({}, 0.5)), QSize(100, 1));
    // Edges round outward so that partly covered pixels are included. Horizontally 20.4 to 80.4
    // becomes 20 to 81, a width of 61; vertically 1078.6 to 1158.6 becomes 1078 to 1159, a height
    // of 81.
    EXPECT_EQ(Geometry::cropPixelRect({ 10.2, 20.7, 30, 40 }, 600, 2), QRect(20, 1078, 61, 81));
}

// Here edges round to the nearest pixel and the size is their difference. In the fourth row the
// top is 540 - 60.4 = 479.6, so 480, and the bottom is 520, which gives height 40. An empty result
// is raised to one pixel.
TEST(SelectionGeometry, TheSelectedPixelsAreThoseDrawnAtAnyScale)
{
    struct Case {
        ScreenSelectionRect viewRect;
        double scale;
        QRect pixels;
    };
    // A 540-point-high view; at 2×, device pixels 301–701 × 601–902 are half points.
    const Case cases[] = {
        { { 150.5, 89, 200, 150.5 }, 2, QRect(301, 601, 400, 301) },
        { { 150, 89.5, 200, 150 }, 2, QRect(300, 601, 400, 300) },
        { { 10, 20, 30, 40 }, 1, QRect(10, 480, 30, 40) },
        { { 10, 20, 30.2, 40.4 }, 1, QRect(10, 480, 30, 40) },
        { { 10, 20, 0.1, 0.1 }, 1, QRect(10, 520, 1, 1) },
    };
    for (const Case& each : cases)
        EXPECT_EQ(Geometry::selectedPixelRect(each.viewRect, 540, each.scale), each.pixels)
            << each.viewRect.x << " " << each.scale;
}

TEST(SelectionGeometry, NonsenseNumbersGiveNothingOrClampedValues)
{
    const double huge = 1e300;
    for (const double bad : { double(NAN), huge, -huge, double(INFINITY) }) {
        const ScreenSelectionRect rect { bad, bad, bad, bad };
        const QSize pixels = Geometry::pixelSize(rect, ScreenCaptureDisplay::make({}, 2));
        EXPECT_GE(pixels.width(), 1);
        // The results of these calls are not compared; they only have to return. Converting an
        // out-of-range double to an integer is undefined in C++, so values must be limited before
        // the conversion.
        Geometry::cropPixelRect(rect, 600, 2);
        Geometry::selectedPixelRect(rect, 600, 2);
        Geometry::adjusted(rect, bad, bad, bad, bad, bounds, 4);
        const auto region = ScreenCaptureRegion::fromAppKitSelection(
            rect, ScreenCaptureDisplay::make({ 0, 0, 800, 600 }, 1, 1), 4);
        // Refusing the selection is fine, but a region that does come back must have a usable
        // width.
        EXPECT_TRUE(!region || region->width >= 1);
    }
    // Comparisons with NaN are false, so a plain test for being below the minimum would not stop
    // it.
    EXPECT_FALSE(
        Geometry::selectionRect({ 0, 0 }, { NAN, NAN }, bounds, ScreenCaptureAspectLock::square(), 4));
}
