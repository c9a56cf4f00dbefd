/*
 * Checks how pointer movement turns into annotation elements. A gesture is begun as a shape or a
 * freehand stroke, fed with points, and then asked for an element, which it refuses while the drag
 * is too small for the tool. Asking does not end the gesture, so the same one can serve a preview
 * and the final result.
 */
#include "core/annotation/AnnotationGesture.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;

namespace {

// Runs a whole drag in the required order, begin before move, and returns nothing when the tool or
// the extent allows no element.
std::optional<Element> shape(AnnotationTool tool, AnnotationPoint from, AnnotationPoint to,
    bool dashed = false, double minimum = AnnotationGesture::minimumDistance)
{
    AnnotationGesture gesture;
    gesture.beginShape(from);
    gesture.moveShape(to);
    return gesture.element(tool, AnnotationColor::red, dashed, minimum, QStringLiteral("id"));
}

} // namespace

TEST(AnnotationGesture, ShapesNeedTheMinimumExtent)
{
    struct Case {
        const char* name;
        AnnotationTool tool;
        AnnotationPoint to; // from (10, 10)
        bool made;
    };
    // Box tools need at least 3 on both sides, regardless of direction, so 2 x 50 fails although
    // it is long. Lines and arrows are measured by length instead: the arrow to (13, 14) is 3
    // across and 4 up, thus 5 long. Exactly 3 is enough.
    const Case cases[] = {
        { "click without movement", AnnotationTool::rectangle, { 10, 10 }, false },
        { "2 x 50 box", AnnotationTool::rectangle, { 12, 60 }, false },
        { "3 x 3 box", AnnotationTool::rectangle, { 13, 13 }, true },
        { "3 x 3 ellipse upwards left", AnnotationTool::ellipse, { 7, 7 }, true },
        { "highlight 50 x 2", AnnotationTool::highlight, { 60, 12 }, false },
        { "mosaic 4 x 4", AnnotationTool::mosaic, { 14, 14 }, true },
        { "line of exactly 3", AnnotationTool::line, { 13, 10 }, true },
        { "line of 2.9", AnnotationTool::line, { 12.9, 10 }, false },
        { "arrow 3-4-5", AnnotationTool::arrow, { 13, 14 }, true },
        { "text tool makes none", AnnotationTool::text, { 50, 50 }, false },
        { "step tool makes none", AnnotationTool::stepNumber, { 50, 50 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(c.tool, { 10, 10 }, c.to).has_value(), c.made);
    }
    // The preview draws from the first movement on.
    EXPECT_TRUE(shape(AnnotationTool::rectangle, { 10, 10 }, { 11, 60 }, false, 0));
}

TEST(AnnotationGesture, ElementsAreNormalisedAndDashedOnlyWhereItApplies)
{
    // Dragged from the upper right to the lower left. The box comes out with its smallest corner
    // and positive sides.
    const std::optional<Element> box = shape(AnnotationTool::rectangle, { 50, 40 }, { 10, 20 });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->kind, Element::Kind::rectangle);
    EXPECT_EQ(box->rect, (AnnotationRect { 10, 20, 40, 20 }));
    EXPECT_EQ(box->color, AnnotationColor::red);
    EXPECT_EQ(box->dashed, std::nullopt) << "off is left out, not false";

    const std::optional<Element> arrow = shape(AnnotationTool::arrow, { 50, 40 }, { 10, 20 }, true);
    ASSERT_TRUE(arrow);
    // Start and end are not sorted as a box's corners are, because an arrow's direction carries
    // meaning.
    EXPECT_EQ(arrow->start, (AnnotationPoint { 50, 40 }));
    EXPECT_EQ(arrow->end, (AnnotationPoint { 10, 20 }));
    EXPECT_EQ(arrow->dashed, true);
    EXPECT_EQ(shape(AnnotationTool::ellipse, { 0, 0 }, { 9, 9 }, true)->dashed, true);
    EXPECT_EQ(shape(AnnotationTool::line, { 0, 0 }, { 9, 9 }, true)->dashed, true);
    // Highlight and mosaic ignore the dashed switch, so passing it for them is harmless.
    EXPECT_EQ(shape(AnnotationTool::highlight, { 0, 0 }, { 9, 9 }, true)->dashed, std::nullopt);
    EXPECT_EQ(shape(AnnotationTool::mosaic, { 0, 0 }, { 9, 9 }, true)->dashed, std::nullopt);
}

TEST(AnnotationGesture, PenStrokesKeepSpacedPointsAndNeedALength)
{
    // A point is kept when it lies at least 0.75 from the last kept one, not from the last one
    // offered. That is why 1.4 is dropped, 0.65 after 0.75, while 1.5 is kept.
    AnnotationGesture stroke;
    stroke.beginFreehand({ 0, 0 });
    EXPECT_FALSE(stroke.addFreehandPoint({ 0.5, 0.5 })) << "0.71 from the last kept point";
    EXPECT_TRUE(stroke.addFreehandPoint({ 0.75, 0 }));
    EXPECT_FALSE(stroke.addFreehandPoint({ 1.4, 0 }));
    EXPECT_TRUE(stroke.addFreehandPoint({ 1.5, 0 }));
    // The starting point counts too: 0, 0.75 and 1.5.
    EXPECT_EQ(stroke.freehandPath()->size(), 3);
    EXPECT_FALSE(
        stroke.element(AnnotationTool::freehand, AnnotationColor::blue, true, 3, QStringLiteral("p")))
        << "1.5 units in all";
    // Brings the stroke to a length of exactly 3, so the same request that was refused above now
    // succeeds.
    EXPECT_TRUE(stroke.addFreehandPoint({ 3, 0 }));
    const std::optional<Element> pen
        = stroke.element(AnnotationTool::freehand, AnnotationColor::blue, true, 3, QStringLiteral("p"));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->kind, Element::Kind::freehand);
    EXPECT_EQ(pen->path->size(), 4);
    EXPECT_EQ(pen->dashed, std::nullopt) << "pen strokes are never dashed";

    EXPECT_EQ(AnnotationGesture::pathLength({}), 0);
    EXPECT_EQ(AnnotationGesture::pathLength({ { 4, 4 } }), 0);
    // Adds up the segments, 5 + 4 = 9, not the distance between the ends, which is 3. Fewer than
    // two points have no length.
    EXPECT_EQ(AnnotationGesture::pathLength({ { 0, 0 }, { 3, 4 }, { 3, 0 } }), 9);
}
