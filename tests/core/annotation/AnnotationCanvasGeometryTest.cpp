/*
 * Checks the mapping between a view and the annotation canvas drawn inside it. The canvas is
 * scaled to fit and centred, and the resulting scale and rectangle then drive every conversion:
 * view points to canvas points, canvas points to input field frames, and field frames back to
 * canvas rectangles. The y axis points up, so a rectangle's y is its lower edge and growing
 * downward means a smaller y.
 */
#include "core/annotation/AnnotationCanvasGeometry.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Compares with a tolerance, because scales such as 0.42 have no exact binary form.
void expectRectNear(const AnnotationRect& actual, const AnnotationRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

} // namespace

TEST(AnnotationCanvasGeometry, FitsTheCanvasCentredInTheInsetView)
{
    struct Case {
        const char* name;
        double viewWidth, viewHeight;
        AnnotationSize canvas;
        bool edgeToEdge;
        double scale;
        AnnotationRect fitted;
    };
    // The inset takes 16 from each side. For the first case 116 - 32 = 84, the scale is the
    // smaller of 84 / 200 and 84 / 100, so 0.42, and the height 42 is centred at (116 - 42) / 2 =
    // 37. Small canvases are enlarged without stopping at 1. A view smaller than its insets gives
    // scale 0 and an empty rectangle, not negative sizes.
    const Case cases[] = {
        { "wide canvas, inset", 116, 116, { 200, 100 }, false, 0.42, { 16, 37, 84, 42 } },
        { "wide canvas, edge to edge", 116, 116, { 200, 100 }, true, 0.58, { 0, 29, 116, 58 } },
        { "small image is enlarged", 232, 132, { 20, 10 }, false, 10, { 16, 16, 200, 100 } },
        { "tall canvas", 200, 100, { 10, 40 }, true, 2.5, { 87.5, 0, 25, 100 } },
        { "view smaller than the inset", 20, 20, { 100, 100 }, false, 0, { 16, 16, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnnotationCanvasGeometry geometry(c.viewWidth, c.viewHeight, c.canvas, c.edgeToEdge);
        EXPECT_NEAR(geometry.scale(), c.scale, 1e-9);
        expectRectNear(geometry.fittedRect(), c.fitted);
    }
}

TEST(AnnotationCanvasGeometry, ImagePointsStayOnTheCanvas)
{
    // 200 x 100 canvas at scale 0.42 in (16, 37, 84, 42).
    const AnnotationCanvasGeometry geometry(116, 116, { 200, 100 }, false);
    struct Case {
        const char* name;
        AnnotationPoint view;
        std::optional<AnnotationPoint> canvas;
    };
    // The lower and left edges belong to the canvas, the upper and right ones do not: 16 + 84 =
    // 100 and 37 + 42 = 79 are already outside. The centre works out as (58 - 16) / 0.42 = 100.
    const Case cases[] = {
        { "lower-left corner is inside", { 16, 37 }, AnnotationPoint { 0, 0 } },
        { "centre", { 58, 58 }, AnnotationPoint { 100, 50 } },
        { "right edge is outside", { 100, 50 }, std::nullopt },
        { "top edge is outside", { 50, 79 }, std::nullopt },
        { "left of the image", { 15.9, 50 }, std::nullopt },
        { "in the inset below", { 50, 10 }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AnnotationPoint> point = geometry.imagePoint(c.view);
        // Must stop on a mismatch, since the block below reads both optionals after testing only
        // one.
        ASSERT_EQ(point.has_value(), c.canvas.has_value());
        if (point) {
            EXPECT_NEAR(point->x, c.canvas->x, 1e-9);
            EXPECT_NEAR(point->y, c.canvas->y, 1e-9);
        }
    }
}

TEST(AnnotationCanvasGeometry, FieldsSitAtTheirPointsAndTextKeepsAMinimumSize)
{
    // A 1000 x 500 canvas at scale 1 in a 1032 x 532 view: the image spans x 16 ... 1016.
    const AnnotationCanvasGeometry geometry(1032, 532, { 1000, 500 }, false);
    struct Case {
        const char* name;
        AnnotationPoint at;
        double width;
    };
    // The width is the room up to the image's right edge less 12, held between 120 and 220. At x
    // 830 the field starts at 846 and gets 1016 - 846 - 12 = 158. At x 990 only -2 would be left,
    // so the minimum applies and the field runs past the image.
    const Case cases[] = {
        { "far from the right edge: at most 220", { 10, 20 }, 220 },
        { "reach in between", { 830, 20 }, 1016 - 846 - 12 },
        { "near the right edge: at least 120, past the image", { 990, 20 }, 120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRectNear(geometry.textFieldFrame(c.at), { 16 + c.at.x, 16 + c.at.y, c.width, 30 });
    }
    // A step field is centred on its point, whereas a text field has its lower-left corner there.
    expectRectNear(geometry.stepFieldFrame({ 100, 100 }), { 116 - 22, 116 - 13, 44, 26 });
    expectRectNear(geometry.textElementRect({ 116, 216, 150, 30 }), { 100, 200, 150, 30 });
    // A field that is too small is raised to 28 x 18 while its origin stays put.
    expectRectNear(geometry.textElementRect({ 116, 216, 10, 5 }), { 100, 200, 28, 18 });

    // At scale 0.5 a field's points are two canvas units each.
    const AnnotationCanvasGeometry half(532, 282, { 1000, 500 }, false);
    // The inset comes off before the division: (66 - 16) / 0.5 = 100, and the width becomes 120 /
    // 0.5 = 240.
    expectRectNear(half.textElementRect({ 66, 66, 120, 30 }), { 100, 100, 240, 60 });
}

TEST(AnnotationCanvasGeometry, ATextFieldGrowsToHoldItsLinesAtTheZoom)
{
    // A 400 x 200 canvas enlarged 2.7 times: the image spans y 16 ... 556 in a 1200 x 572 view.
    const AnnotationCanvasGeometry zoomed(1200, 572, { 400, 200 }, false);
    // The height decides the scale here: (572 - 32) / 200 = 2.7, less than 1168 / 400 = 2.92. The
    // cases below are worked out from this value, so the test stops if it is off.
    ASSERT_NEAR(zoomed.scale(), 2.7, 1e-9);
    const AnnotationRect opened = zoomed.textFieldFrame({ 40, 60 });
    struct Case {
        const char* name;
        AnnotationRect frame;
        double textHeight;
        AnnotationRect expected;
    };
    // 22 units need 22 * 2.7 = 59.4 points and get 60. The upper edge is the fixed one, so y drops
    // by 30. The frame is then kept inside y 16 to 556. At 675 points the text exceeds the image's
    // 540, and the upper limit wins over the lower.
    const Case cases[] = {
        { "a short text keeps the field", opened, 10, opened },
        { "one line of 22 units grows it downward, its first line staying", opened, 22,
            { opened.x, opened.y - 30, opened.width, 60 } },
        { "under the image's top edge it also moves down", { opened.x, 540, opened.width, 30 }, 22,
            { opened.x, 556 - 60, opened.width, 60 } },
        { "over the image's lower edge it grows upward", { opened.x, 20, opened.width, 30 }, 22,
            { opened.x, 16, opened.width, 60 } },
        { "taller than the image it keeps the image's top", opened, 250,
            { opened.x, 556 - 675, opened.width, 675 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRectNear(zoomed.textFieldFrameHolding(c.frame, c.textHeight), c.expected);
    }
    // Committed, the grown field's rectangle holds the line at canvas size.
    EXPECT_GE(zoomed.textElementRect(zoomed.textFieldFrameHolding(opened, 22)).height, 22);
}
