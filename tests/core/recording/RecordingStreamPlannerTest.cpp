/*
 * Checks the path from what is recorded to what the recorder is asked for. RecordingStreamPlanner
 * turns a target and its display into a plan, with a source rectangle in points and an even output
 * size in pixels. RecordingCaptureRequest then turns the plan into a source area in screen pixels
 * and adds the rate of the quality tier. Selections come with the origin at the bottom left and
 * leave with it at the top left.
 */
#include "core/recording/RecordingStreamPlanner.h"
#include "core/recording/RecordingCaptureRequest.h"

#include <array>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

ScreenCaptureDisplay display(ScreenSelectionRect frame, double scale)
{
    return ScreenCaptureDisplay::make(frame, scale, 1);
}

// A region given by its AppKit selection on the display (display-relative, top-left origin).
RecordingTarget regionFor(const ScreenCaptureDisplay& on, ScreenSelectionRect selection)
{
    // A missing region is reported as a failure, and the default region then lets the test run on
    // instead of reading an empty optional.
    const auto region = ScreenCaptureRegion::fromAppKitSelection(selection, on, 0);
    EXPECT_TRUE(region.has_value());
    return RecordingTarget::forRegion(region.value_or(ScreenCaptureRegion {}));
}

} // namespace

TEST(RecordingStreamPlanner, PixelLengthRoundsHalfAwayThenDownToEvenAtLeastTwo)
{
    struct Case {
        double points;
        double scale;
        int pixels;
    };
    // 1.25 x 2 is 2.5, which rounds to 3 and drops to 2; 101 drops to 100; 0.2 x 2 rounds to 0 and
    // is raised to 2. A negative length counts by its size.
    const Case cases[] = {
        { 1512, 2, 3024 },
        { 1366, 1, 1366 },
        { 101, 2, 202 },
        { 101, 1, 100 },
        { 51, 1, 50 },
        { 0.75, 2, 2 },
        { 0.2, 2, 2 },
        { 2.5, 2, 4 },
        { 0, 1, 2 },
        { -101, 1, 100 },
        { 1.25, 2, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingStreamPlanner::pixelLength(c.points, c.scale), c.pixels)
            << c.points << " x " << c.scale;
}

TEST(RecordingStreamPlanner, FullDisplayHasNoSourceRectangle)
{
    EXPECT_EQ(RecordingStreamPlanner::plan(RecordingTarget::fullDisplay(), display({ 0, 0, 1512, 982 }, 2)),
        (RecordingStreamPlan { std::nullopt, 3024, 1964 }));
    EXPECT_EQ(RecordingStreamPlanner::plan(RecordingTarget::fullDisplay(), display({ 0, 0, 1366, 768 }, 1)),
        (RecordingStreamPlan { std::nullopt, 1366, 768 }));
}

TEST(RecordingStreamPlanner, RegionFlipsToTheDisplaysTopLeftOrigin)
{
    const ScreenCaptureDisplay side = display({ 1440, -200, 1920, 1080 }, 1);
    const RecordingStreamPlan plan
        = RecordingStreamPlanner::plan(regionFor(side, { 1540, 380, 400, 300 }), side);
    // The display's top edge is at -200 + 1080 = 880 and the selection's at 380 + 300 = 680, so y
    // is 200; x is 1540 - 1440 = 100.
    EXPECT_EQ(plan, (RecordingStreamPlan { ScreenSelectionRect { 100, 200, 400, 300 }, 400, 300 }));
}

TEST(RecordingStreamPlanner, RegionSizesFollowTheScale)
{
    const ScreenCaptureDisplay retina = display({ 0, 0, 1512, 982 }, 2);
    const RecordingStreamPlan plan
        = RecordingStreamPlanner::plan(regionFor(retina, { 10, 10, 101, 51 }), retina);
    EXPECT_EQ(plan.outputWidth, 202);
    EXPECT_EQ(plan.outputHeight, 102);
}

TEST(RecordingStreamPlanner, RegionPastTheEdgeIsNotClipped)
{
    const ScreenCaptureDisplay screen = display({ 0, 0, 1366, 768 }, 1);
    const RecordingStreamPlan plan
        = RecordingStreamPlanner::plan(regionFor(screen, { 1300, 700, 200, 100 }), screen);
    ASSERT_TRUE(plan.sourceRect.has_value());
    // 768 - (700 + 100) = -32: the selection sticks out above the display, and to the right as
    // well (1500 against 1366), and both overhangs are kept.
    EXPECT_EQ(*plan.sourceRect, (ScreenSelectionRect { 1300, -32, 200, 100 }));
    EXPECT_EQ(plan.outputWidth, 200);
}

TEST(RecordingCaptureRequest, SourceInScreenPixelsAndTheTiersRate)
{
    struct Case {
        RecordingStreamPlan plan;
        double scale;
        RecordingQualityTier tier;
        int x, y, width, height, fps, bitRate;
    };
    // Without a source rectangle the output size is the source size. With one, it is scaled and
    // moved by the display's origin: 1920 + 100 x 2 = 2120. The last source keeps its odd 101 x 51
    // although the output is 100 x 50.
    const Case cases[] = {
        { { std::nullopt, 1366, 768 }, 1, RecordingQualityTier::highQuality, 1920, 0, 1366, 768, 60, 0 },
        { { ScreenSelectionRect { 100, 200, 400, 300 }, 800, 600 }, 2, RecordingQualityTier::smallerFile,
            2120, 400, 800, 600, 30, 5'000'000 },
        { { ScreenSelectionRect { -10, 5, 101, 51 }, 100, 50 }, 1, RecordingQualityTier::highQuality, 1910, 5,
            101, 51, 60, 0 },
    };
    for (const Case& c : cases) {
        const ScreenRecorderRequest r = RecordingCaptureRequest::make(c.plan, 1920, 0, c.scale, c.tier);
        EXPECT_EQ((std::array {
                      r.sourceX, r.sourceY, r.sourceWidth, r.sourceHeight, r.framesPerSecond, r.bitRate }),
            (std::array { c.x, c.y, c.width, c.height, c.fps, c.bitRate }));
        EXPECT_EQ(r.outputWidth, c.plan.outputWidth);
        EXPECT_EQ(r.outputHeight, c.plan.outputHeight);
    }
}
