/*
 * Tests the pure rules behind choosing a window and placing the toolbar in the capture overlay.
 * The filter decides which windows may be offered, the hit tester picks one of them under a point,
 * and the toolbar functions compute a frame from the selection and the bounds. The toolbar is
 * placed in two steps: frame() picks a position, then frameClearOf() moves it if it would cover
 * the dimension editor. Selection coordinates have y growing upwards, so above means a larger y.
 */
#include "WindowCandidates.h"

#include "core/capture/CaptureOverlayChromeGeometry.h"
#include "core/capture/CaptureOverlayToolbar.h"
#include "core/capture/CaptureOverlayWindowHitTester.h"
#include "core/capture/CaptureWindowCandidateFilter.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

TEST(WindowCandidateFilter, KeepsVisibleWindowsOfTheCapturableLayers)
{
    struct Case {
        int layer;
        double alpha, width, height;
        bool expected;
    };
    // Opacity must be greater than 0.01, and each side must be at least 20, so 19.9 fails. Layers
    // 2 and 25 are refused at full opacity and ample size.
    const Case cases[] = {
        { 0, 1, 20, 20, true },
        { 0, 0.01, 20, 20, false },
        { 0, 1, 19.9, 20, false },
        { 25, 1, 100, 100, false },
        { 2, 1, 100, 100, false },
        { 3, 1, 100, 100, true },
        { 8, 1, 100, 100, true },
        { 101, 0.02, 100, 100, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureWindowCandidateFilter::isCapturable(c.layer, c.alpha, c.width, c.height), c.expected)
            << c.layer;
}

TEST(WindowHitTester, PicksTheFrontmostWindowWithClosedEdges)
{
    // The last argument is the stacking order, where a smaller value lies further in front. Window
    // 9 has negative sizes and covers 150 to 200 on both axes, so the point at 150, 150 lies on
    // the edges of windows 3 and 9 and goes to 9.
    const QList<CaptureOverlayWindowCandidate> windows {
        window(7, { 0, 0, 100, 100 }, 1),
        window(3, { 50, 50, 100, 100 }, 1),
        window(9, { 200, 200, -50, -50 }, 0),
    };
    struct Case {
        ScreenSelectionPoint point;
        std::optional<quint32> expected;
    };
    const Case cases[] = {
        { { 10, 10 }, 7 },
        { { 75, 75 }, 3 }, // equal stacking: the smaller window number
        { { 100, 100 }, 3 }, // on the maximum edges
        { { 160, 160 }, 9 }, // a negative frame is normalised; front-most wins
        { { 150, 150 }, 9 },
        { { 300, 300 }, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto hit = CaptureOverlayWindowHitTester::topmostWindow(c.point, windows);
        EXPECT_EQ(hit ? std::optional<quint32>(hit->windowID) : std::nullopt, c.expected) << c.point.x;
    }
    EXPECT_FALSE(CaptureOverlayWindowHitTester::topmostWindow({ 1, 1 }, {}));
}

TEST(OverlayToolbar, SitsAboveBelowOrOverTheSelection)
{
    const ScreenSelectionRect view { 0, 0, 1000, 800 };
    const ScreenSelectionRect toolbar { 0, 0, 300, 40 };
    struct Case {
        ScreenSelectionRect selection;
        ScreenSelectionRect bounds;
        ScreenSelectionRect expected;
    };
    // In the first case the top of the selection is 400 and the gap 8, giving y 408, and centring
    // gives x 500 - 150 = 350. In the second, 808 + 40 would pass the view's 800, so y becomes 700
    // - 8 - 40 = 652. In the narrowed case the width is 200 - 16 = 184, and in the last 10 - 16 is
    // negative, so the width stops at 1.
    const Case cases[] = {
        { { 400, 300, 200, 100 }, view, { 350, 408, 300, 40 } },
        { { 400, 700, 200, 100 }, view, { 350, 652, 300, 40 } }, // touches the top: below
        { { 400, 0, 200, 800 }, view, { 350, 752, 300, 40 } }, // full height: pinned at the top
        { { 0, 300, 50, 50 }, view, { 8, 358, 300, 40 } }, // left edge
        { { 0, 0, 100, 100 }, { 0, 0, 200, 800 }, { 8, 108, 184, 40 } }, // narrowed
        { { 0, 0, 10, 10 }, { 0, 0, 10, 800 }, { 8, 18, 1, 40 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureOverlayToolbar::frame(c.selection, toolbar, c.bounds, 8, 8), c.expected)
            << c.selection.y;
    EXPECT_EQ(CaptureOverlayToolbar::actions.front(), CaptureOverlayAction::copy);
    EXPECT_EQ(CaptureOverlayToolbar::actions.back(), CaptureOverlayAction::cancel);
}

TEST(OverlayToolbar, LeavesTheDimensionEditorClearByMovingToTheSelectionsLowerEdge)
{
    const ScreenSelectionRect view { 0, 0, 1000, 800 };
    const ScreenSelectionRect toolbar { 0, 0, 300, 40 };
    struct Case {
        ScreenSelectionRect selection;
        ScreenSelectionRect expected;
    };
    // In the third case frame() finds no room above or below and pins the toolbar at y 752, where
    // it meets the editor, so it moves to 30 + 8 = 38. In the second the lower edge lies at -40
    // outside the view, so the view's own edge counts and y is 0 + 8.
    const Case cases[] = {
        { view, { 350, 8, 300, 40 } }, // fills the display: at its lower edge
        { { -50, -40, 1100, 900 }, { 350, 8, 300, 40 } }, // beyond it: still inside
        { { 300, 30, 400, 770 }, { 350, 38, 300, 40 } }, // reaches the top: the selection's lower edge
        { { 400, 300, 200, 100 }, { 350, 408, 300, 40 } }, // above, clear of the editor: unchanged
        { { 0, 700, 100, 100 }, { 8, 652, 300, 40 } }, // below the top-left selection: unchanged
    };
    for (const Case& c : cases) {
        const ScreenSelectionRect frame = CaptureOverlayToolbar::frame(c.selection, toolbar, view, 8, 8);
        const ScreenSelectionRect editor
            = CaptureOverlayChromeGeometry::dimensionEditor(c.selection, view, 0, 0);
        EXPECT_EQ(CaptureOverlayToolbar::frameClearOf(frame, editor, c.selection, view, 8), c.expected)
            << c.selection.x << " " << c.selection.y;
    }
}
