/*
 * Checks the pointer geometry of a capture selection: which zone a point hits, which cursor it
 * gets, what a drag means, and where moving or resizing leaves the rectangle. The functions take
 * the selection, points and limits as arguments and return new values, so nothing carries over
 * between calls. Rectangles start at their lower-left corner with y growing upward.
 */
#include "core/capture/CaptureOverlayPointerInteraction.h"

#include <gtest/gtest.h>

using namespace quorvel;
namespace Interaction = CaptureOverlayPointerInteraction;
using Handle = CaptureOverlayResizeHandle;
using Zone = CaptureOverlayPointerZone;

TEST(OverlayPointerInteraction, ZonesPreferCornersOverEdges)
{
    // The right edge is at x 300 and the top at y 200, so the point 100,200 is the top left
    // corner.
    const ScreenSelectionRect selection { 100, 100, 200, 100 };
    struct Case {
        ScreenSelectionPoint point;
        Zone expected;
    };
    // With handle size 10, x 96 is 4 outside the left edge and still hits it, while 94 is 6
    // outside and misses. That fits a reach of half the size on either side.
    const Case cases[] = {
        { { 100, 200 }, Zone::resize(Handle::topLeft) },
        { { 300, 100 }, Zone::resize(Handle::bottomRight) },
        { { 96, 150 }, Zone::resize(Handle::left) },
        { { 94, 150 }, Zone::outside() },
        { { 200, 200 }, Zone::resize(Handle::top) },
        { { 200, 150 }, Zone::inside() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interaction::zone(c.point, selection, 10), c.expected) << c.point.x << "," << c.point.y;
    // Narrower than two handles: corners and edges overlap and the corner wins.
    EXPECT_EQ(Interaction::zone({ 104, 104 }, ScreenSelectionRect { 100, 100, 8, 8 }, 10),
        Zone::resize(Handle::topLeft));
    EXPECT_EQ(Interaction::zone({ 1, 1 }, std::nullopt, 10), Zone::outside());
    EXPECT_EQ(Interaction::cursor(Zone::inside(), true), CaptureOverlayPointerCursor::closedHand);
    EXPECT_EQ(Interaction::cursor(Zone::resize(Handle::bottomLeft), false),
        CaptureOverlayPointerCursor::resizeTopRightBottomLeft);
}

TEST(OverlayPointerInteraction, ValidityAndDragIntent)
{
    EXPECT_TRUE(Interaction::isValidSelection(ScreenSelectionRect { 0, 0, 4, 4 }, 4));
    EXPECT_FALSE(Interaction::isValidSelection(ScreenSelectionRect { 0, 0, 3.9, 100 }, 4));
    EXPECT_FALSE(Interaction::isValidSelection(std::nullopt, 4));
    const ScreenSelectionRect selection { 100, 100, 200, 100 };
    using Intent = CaptureOverlayReviewDragIntent;
    // Outside review the phase decides alone: even a press inside the selection with no movement
    // starts a new one.
    EXPECT_EQ(Interaction::reviewDragIntent(
                  CaptureOverlayPhase::targeting, { 150, 150 }, { 150, 150 }, selection, 4, 10),
        Intent::of(Intent::Kind::beginNewSelection));
    // Moving exactly the threshold of 4 counts as a drag; the 3 points of the next check leave the
    // review as it is.
    EXPECT_EQ(Interaction::reviewDragIntent(
                  CaptureOverlayPhase::review, { 150, 150 }, { 154, 150 }, selection, 4, 10),
        Intent::of(Intent::Kind::moveSelection));
    EXPECT_EQ(Interaction::reviewDragIntent(
                  CaptureOverlayPhase::review, { 150, 150 }, { 153, 150 }, selection, 4, 10),
        Intent::of(Intent::Kind::preserveReview));
}

TEST(OverlayPointerInteraction, MovingAndResizingStayInsideTheView)
{
    const ScreenSelectionRect view { 0, 0, 800, 600 };
    const ScreenSelectionRect atRight { 700, 100, 100, 50 };
    EXPECT_EQ(Interaction::movedSelection(atRight, { 0, 0 }, { 30, 0 }, view, 4), atRight);
    // The axes are clamped separately: x stays at 700 because the right edge already touches 800,
    // while y still moves by 20.
    EXPECT_EQ(Interaction::movedSelection(atRight, { 0, 0 }, { 30, 20 }, view, 4),
        (ScreenSelectionRect { 700, 120, 100, 50 }));
    // A selection larger than the view cannot fit at any position, so it shrinks to the view
    // itself.
    EXPECT_EQ(Interaction::movedSelection({ 10, 10, 900, 700 }, { 0, 0 }, { 5, 5 }, view, 4), view);
    // The opposite edge at 300 stays fixed. Dragging the left edge 400 to the right stops at the
    // minimum width, so x becomes 300 - 4 = 296 instead of the rectangle flipping over.
    EXPECT_EQ(Interaction::resizedSelection(
                  { 100, 100, 200, 100 }, Handle::left, { 100, 150 }, { 500, 150 }, view, 4),
        (ScreenSelectionRect { 296, 100, 4, 100 }));
    // A minimum below 1 is raised to 1, which puts the left edge at 299.
    EXPECT_EQ(Interaction::resizedSelection(
                  { 100, 100, 200, 100 }, Handle::left, { 100, 150 }, { 500, 150 }, view, 0.5),
        (ScreenSelectionRect { 299, 100, 1, 100 }));
    EXPECT_EQ(Interaction::resizedSelection(
                  { 100, 100, 200, 100 }, Handle::bottomRight, { 300, 100 }, { 900, -50 }, view, 4),
        (ScreenSelectionRect { 300 - 200, 0, 700, 200 }));
    EXPECT_EQ(
        Interaction::resizedSelection({ 100, 100, 200, 100 }, Handle::top, { 0, 0 }, { 50, 30 }, view, 4),
        (ScreenSelectionRect { 100, 100, 200, 130 }));
}
