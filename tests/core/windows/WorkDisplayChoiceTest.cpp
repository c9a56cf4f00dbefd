/*
 * Checks which display is chosen for work: the one holding most of the focused window, else the
 * one under the pointer, else the primary, else the first.
 */
#include "core/windows/WorkDisplayChoice.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(WorkDisplayChoice, TheFocusedWindowThenThePointerThenThePrimaryDecide)
{
    const QList<QRect> sideBySide { QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440) };
    struct Case {
        const char* name;
        std::optional<QRect> focused;
        std::optional<QPoint> pointer;
        qsizetype primary;
        qsizetype chosen;
    };
    // The second window has 420 px on the left display and 380 on the right, so 0 wins although
    // pointer and primary both say 1. A window that touches no display is passed over for the
    // pointer.
    const Case cases[] = {
        { "focused window on the right", QRect(2000, 100, 800, 600), QPoint(10, 10), 0, 1 },
        { "focused window mostly on the left", QRect(1500, 100, 800, 600), QPoint(3000, 10), 1, 0 },
        { "focused window below every display", QRect(0, 1500, 800, 600), QPoint(3000, 10), 0, 1 },
        { "no focus: the pointer", std::nullopt, QPoint(1920, 1200), 0, 1 },
        { "no focus, pointer nowhere: the primary", std::nullopt, QPoint(-5, -5), 1, 1 },
        { "nothing known", std::nullopt, std::nullopt, 1, 1 },
        { "no primary either: the first", std::nullopt, std::nullopt, -1, 0 },
    };
    for (const Case& row : cases) {
        const WorkDisplayChoice choice { sideBySide, row.focused, row.pointer, row.primary };
        EXPECT_EQ(choice.chosen(), row.chosen) << row.name;
    }
    // With no displays there is no valid index, so the answer is -1 even with a window, a pointer
    // and a primary given.
    EXPECT_EQ((WorkDisplayChoice { {}, QRect(0, 0, 10, 10), QPoint(), 0 }.chosen()), -1);
}
