/*
 * Checks where a frame is placed next to an anchor inside a display area. Each row gives an area,
 * a wanted size and an anchor, and the result must equal the expected frame and lie wholly within
 * the area.
 */
#include "core/windows/BesideFrame.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(BesideFrame, BesideTheAnchorWhereThereIsRoomElseOverItAlwaysWholeOnTheArea)
{
    // A 1920×1080 display at a scale of 2, and the left one of a 1280×800 screen split in two.
    const QRect fullHDAt2(0, 0, 960, 540);
    const QRect halfAt2(0, 0, 320, 400);
    struct Case {
        const char* name;
        QRect area;
        QSize size;
        QRect anchor;
        QRect frame;
    };
    // With a gap of 6, the first row starts at 100 + 300 + 6 = 406, and its top, centred on the
    // anchor, would be negative and is held at 0. The third row has 266 free on the right and 282
    // on the left, so it narrows to 282. In the fourth the rooms are 14 and 4, too little for the
    // 220 passed below, so the frame covers the anchor.
    const Case cases[] = {
        { "room on the right", fullHDAt2, QSize(400, 300), QRect(100, 100, 300, 36),
            QRect(406, 0, 400, 300) },
        { "room on the left only", fullHDAt2, QSize(400, 300), QRect(560, 100, 300, 36),
            QRect(154, 0, 400, 300) },
        { "neither side whole: narrowed to the wider room", fullHDAt2, QSize(477, 400),
            QRect(288, 160, 400, 36), QRect(0, 0, 282, 400) },
        { "no room beside it: over the anchor", halfAt2, QSize(200, 100), QRect(10, 50, 290, 36),
            QRect(120, 17, 200, 100) },
        { "wider than the display: as wide as it", halfAt2, QSize(480, 400), QRect(10, 50, 290, 36),
            QRect(0, 0, 320, 400) },
        { "taller than the display: as tall as it", fullHDAt2, QSize(480, 600), QRect(100, 300, 300, 36),
            QRect(406, 0, 480, 540) },
        { "near the bottom: lifted onto the display", fullHDAt2, QSize(400, 100), QRect(100, 500, 300, 36),
            QRect(406, 440, 400, 100) },
        { "on a second display", QRect(1920, 0, 960, 540), QSize(400, 300), QRect(2000, 100, 300, 36),
            QRect(2306, 0, 400, 300) },
    };
    for (const Case& row : cases) {
        const QRect frame = BesideFrame { row.area, 6 }.of(row.size, row.anchor, 220);
        EXPECT_EQ(frame, row.frame) << row.name;
        // Guards the table itself too: an expected frame that ran off its area would fail here.
        EXPECT_TRUE(row.area.contains(frame)) << row.name;
    }
}
