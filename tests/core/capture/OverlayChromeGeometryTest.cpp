#include "core/capture/CaptureOverlayChromeGeometry.h"
#include "core/capture/CaptureOverlayRegionRecall.h"

#include <gtest/gtest.h>

using namespace quorvel;
namespace Chrome = CaptureOverlayChromeGeometry;
namespace Recall = CaptureOverlayRegionRecall;

namespace {
const ScreenSelectionRect screenBounds { 0, 0, 1440, 900 };
} // namespace

TEST(OverlayChromeGeometry, TheDimensionBadgeStaysBesideTheSelectionAndInside)
{
    // Room on the right: 8 points right of the selection, level with its top.
    EXPECT_EQ(Chrome::dimensionBadge({ 100, 100, 200, 100 }, 60, 14, screenBounds),
        (ScreenSelectionRect { 308, 176, 76, 24 }));
    // Touching the right edge: inside, ending 6 points left of the selection's right edge.
    EXPECT_EQ(Chrome::dimensionBadge({ 1240, 100, 200, 100 }, 60, 14, screenBounds),
        (ScreenSelectionRect { 1358, 176, 76, 24 }));
    // Reaching the top: 6 points below the top of the screenBounds.
    EXPECT_EQ(Chrome::dimensionBadge({ 100, 700, 200, 200 }, 60, 14, screenBounds).maxY(), 894);
}

TEST(OverlayChromeGeometry, TheColourBadgeFlipsAtTheEdges)
{
    EXPECT_EQ(
        Chrome::colorBadge({ 500, 500 }, 50, 13, screenBounds), (ScreenSelectionRect { 513, 459, 85, 28 }));
    // Lower-right corner: left of and above the pointer, at least 6 points inside.
    const ScreenSelectionRect corner = Chrome::colorBadge({ 1435, 3 }, 50, 13, screenBounds);
    EXPECT_EQ(corner.x, 1435 - 85 - 13);
    EXPECT_EQ(corner.y, 16);
    EXPECT_LE(corner.maxX(), 1434);
}

TEST(OverlayChromeGeometry, TheEditorBarIsCentredUnderTheTopAndInside)
{
    EXPECT_EQ(Chrome::dimensionEditor({ 600, 300, 200, 100 }, screenBounds, 0, 0),
        (ScreenSelectionRect { 541, 854, 318, 34 }));
    EXPECT_EQ(Chrome::dimensionEditor({ 0, 0, 10, 10 }, { 0, 0, 290, 400 }, 0, 0).width, 266);
    // Near the right edge the bar's right edge stays 12 points inside; the hint widens it.
    const ScreenSelectionRect right = Chrome::dimensionEditor({ 1400, 300, 40, 40 }, screenBounds, 0, 60);
    EXPECT_EQ(right.width, 378);
    EXPECT_EQ(right.maxX(), 1428);
}

TEST(OverlayChromeGeometry, RecallWalksTheDisplaysRegionsBothWays)
{
    const ScreenCaptureDisplay display
        = ScreenCaptureDisplay::make({ 0, 0, 1440, 900 }, 1, 1, QStringLiteral("uuid-a"));
    const QList<ScreenCaptureRegion> regions {
        ScreenCaptureRegion::make(0, 0, 10, 10, 1, QStringLiteral("uuid-a")),
        ScreenCaptureRegion::make(0, 0, 20, 20, 2, QStringLiteral("uuid-b")), // another display
        ScreenCaptureRegion::make(0, 0, 30, 30, 1, QStringLiteral("uuid-a")),
        ScreenCaptureRegion::make(0, 0, 40, 40), // every display's
    };
    const QList<qsizetype> candidates = Recall::candidates(regions, display);
    EXPECT_EQ(candidates, (QList<qsizetype> { 0, 2, 3 }));
    std::optional<qsizetype> at;
    QList<qsizetype> visited;
    for (int i = 0; i < 4; ++i) {
        at = Recall::next(candidates, at, true);
        visited.append(*at);
    }
    EXPECT_EQ(visited, (QList<qsizetype> { 0, 2, 3, 0 }));
    EXPECT_EQ(Recall::next(candidates, std::nullopt, false), 3);
    EXPECT_EQ(Recall::next(candidates, 0, false), 3);
    EXPECT_EQ(Recall::position(candidates, 2), 2);
    EXPECT_EQ(Recall::position(candidates, 1), std::nullopt);
    EXPECT_EQ(Recall::next({}, std::nullopt, true), std::nullopt);
}
