/*
 * Checks how a window frame is moved, and shrunk if need be, so that it ends on one free area with
 * its top-left corner reachable.
 */
#include "core/windows/ReachableFrame.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ReachableFrame, AFrameEndsWhollyOnOneFreeAreaWithItsTopLeftFirst)
{
    // A 1920×1080 display beside a 2560×1440 one, each with a 30 px panel along its top.
    const ReachableFrame reach { { QRect(0, 30, 1920, 1050), QRect(1920, 30, 2560, 1410) },
        QRect(0, 30, 1920, 1050) };
    struct Case {
        const char* name;
        QRect frame;
        // An empty {} here is Qt's invalid size of -1 by -1, which puts no lower limit on
        // shrinking.
        QSize least;
        QRect kept;
    };
    // The split frame has 120 px on the left and 680 on the right, so the right area takes it.
    // Frames touching no area go to the one given separately above, even when the other is nearer:
    // 9000, 9000 ends at 1920 - 800 = 1120 and 1080 - 600 = 480.
    const Case cases[] = {
        { "on one display", QRect(100, 100, 800, 600), {}, QRect(100, 100, 800, 600) },
        { "title bar above the top", QRect(100, -40, 800, 600), {}, QRect(100, 30, 800, 600) },
        { "split across both, mostly right", QRect(1800, 100, 800, 600), {}, QRect(1920, 100, 800, 600) },
        { "below the smaller display, beside the larger", QRect(100, 1200, 800, 200), {},
            QRect(100, 880, 800, 200) },
        { "off every display", QRect(9000, 9000, 800, 600), {}, QRect(1120, 480, 800, 600) },
        { "larger than its display shrinks", QRect(0, 0, 2400, 1200), {}, QRect(0, 30, 1920, 1050) },
        { "cannot shrink enough: top left on the area", QRect(-300, -300, 2000, 1200), QSize(2000, 1200),
            QRect(0, 30, 2000, 1200) },
        { "28 px left on the edge", QRect(4452, 700, 400, 300), {}, QRect(4080, 700, 400, 300) },
    };
    for (const Case& row : cases)
        EXPECT_EQ(reach.of(row.frame, row.least), row.kept) << row.name;
}
