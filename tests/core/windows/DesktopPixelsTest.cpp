/*
 * Checks the conversion between the toolkit's points and device pixels on desktops of several
 * displays. A display keeps its top-left corner and scales only its size, so points leave gaps
 * between displays that pixels do not have. Conversions therefore first pick a display and then
 * scale the distance from its corner. The tests go from single displays to points, rectangles,
 * lookup by pixel and the recovery of a pointer's exact place.
 */
#include "core/windows/DesktopPixels.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Two 1920×1080 displays side by side at a scale of 2, as the toolkit gives them: each top-left
// corner in device pixels, each size in points.
const DesktopPixels sideBySideAt2({ { QRect(0, 0, 960, 540), 2 }, { QRect(1920, 0, 960, 540), 2 } });

} // namespace

TEST(DesktopPixels, DisplaysKeepTheirTopLeftAndScaleTheirSize)
{
    struct Case {
        const char* name;
        DisplayPixels display;
        QRect pixels;
    };
    // At a scale of 1.5, 1280×720 becomes 1920×1080 while the corner stays at 2560. A scale of 0
    // leaves the size as it is.
    const Case cases[] = {
        { "scale 1", { QRect(1920, 0, 1920, 1080), 1 }, QRect(1920, 0, 1920, 1080) },
        { "scale 2, second display", { QRect(1920, 0, 960, 540), 2 }, QRect(1920, 0, 1920, 1080) },
        { "scale 1.5, second display", { QRect(2560, 0, 1280, 720), 1.5 }, QRect(2560, 0, 1920, 1080) },
        { "scale 2, above the primary", { QRect(0, -1080, 960, 540), 2 }, QRect(0, -1080, 1920, 1080) },
        { "no scale known", { QRect(10, 20, 300, 200), 0 }, QRect(10, 20, 300, 200) },
    };
    for (const Case& row : cases)
        EXPECT_EQ(row.display.devicePixels(), row.pixels) << row.name;
    EXPECT_EQ(sideBySideAt2.devicePixelDisplays(),
        (QList<QRect> { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080) }));
}

TEST(DesktopPixels, PointsGoThroughTheDisplayTheyLieOn)
{
    // Displays of different sizes, and one with a negative top, show that the distance is taken
    // from each display's own corner.
    const DesktopPixels unequalAt2({ { QRect(0, 0, 1280, 720), 2 }, { QRect(2560, 0, 960, 540), 2 } });
    const DesktopPixels aboveAt2({ { QRect(0, 0, 960, 540), 2 }, { QRect(0, -1080, 960, 540), 2 } });
    struct Case {
        const char* name;
        const DesktopPixels& desktop;
        QPointF point;
        QPointF pixel;
    };
    // On the right display, x = 1960 is 40 points from the corner 1920, so its pixel is 1920 + 40
    // × 2 = 2000. Places outside every display are extended from the nearest one: 2980 gives 1920
    // + 1060 × 2 = 4040.
    const Case cases[] = {
        { "left display", sideBySideAt2, QPointF(100, 50), QPointF(200, 100) },
        { "right display", sideBySideAt2, QPointF(1960, 50), QPointF(2000, 100) },
        { "an odd pixel", sideBySideAt2, QPointF(388.5, 277.5), QPointF(777, 555) },
        { "the right display's first pixel", sideBySideAt2, QPointF(1920, 0), QPointF(1920, 0) },
        { "the left display's last point", sideBySideAt2, QPointF(959.5, 539.5), QPointF(1919, 1079) },
        { "left of every display: the nearest", sideBySideAt2, QPointF(-100, 50), QPointF(-200, 100) },
        { "beyond the right display", sideBySideAt2, QPointF(2980, 50), QPointF(4040, 100) },
        { "unequal, right display", unequalAt2, QPointF(2660, 100), QPointF(2760, 200) },
        { "display above the primary", aboveAt2, QPointF(50, -1040), QPointF(100, -1000) },
    };
    for (const Case& row : cases) {
        EXPECT_EQ(row.desktop.toDevice(row.point), row.pixel) << row.name;
        // The way back picks its display by pixels: 1919 is still on the left display, though as a
        // point it would lie past that display's end at 960.
        EXPECT_EQ(row.desktop.fromDevice(row.pixel), row.point) << row.name;
    }
    const DesktopPixels none;
    // Without displays both directions return the point unchanged.
    EXPECT_EQ(none.toDevice(QPointF(5, 7)), QPointF(5, 7));
    EXPECT_EQ(none.fromDevice(QPointF(5, 7)), QPointF(5, 7));
}

TEST(DesktopPixels, ARectanglesCornersGoEachThroughTheirOwnDisplay)
{
    struct Case {
        const char* name;
        QRect rect;
        QRect pixels;
    };
    // Across both: the left edge 750 becomes 1500, the right edge 2210 becomes 1920 + 290 × 2 =
    // 2500, and the width is 1000. A right edge of 960 becomes 1920, which must turn back into 960
    // and not into the right display's first point, 1920.
    const Case cases[] = {
        { "on the left", QRect(50, 50, 400, 300), QRect(100, 100, 800, 600) },
        { "on the right", QRect(1960, 50, 400, 300), QRect(2000, 100, 800, 600) },
        { "across both", QRect(750, 50, 1460, 300), QRect(1500, 100, 1000, 600) },
        { "ending where the right display begins", QRect(50, 50, 910, 100), QRect(100, 100, 1820, 200) },
        { "the whole right display", QRect(1920, 0, 960, 540), QRect(1920, 0, 1920, 1080) },
    };
    for (const Case& row : cases) {
        EXPECT_EQ(sideBySideAt2.toDevice(row.rect), row.pixels) << row.name;
        EXPECT_EQ(sideBySideAt2.fromDevice(QRectF(row.pixels)), QRectF(row.rect)) << row.name;
    }
}

TEST(DesktopPixels, TheDisplayAtADevicePixel)
{
    struct Case {
        QPoint pixel;
        qsizetype display;
    };
    // The far edges are exclusive, and a pixel outside gives -1; there is no nearest display here,
    // unlike in the point conversions.
    const Case cases[] = {
        { QPoint(0, 0), 0 },
        { QPoint(1919, 1079), 0 },
        { QPoint(1920, 0), 1 },
        { QPoint(3839, 500), 1 },
        { QPoint(3840, 500), -1 },
        { QPoint(500, 1080), -1 },
    };
    for (const Case& row : cases)
        EXPECT_EQ(sideBySideAt2.displayAtPixel(row.pixel), row.display)
            << row.pixel.x() << "," << row.pixel.y();
}

TEST(DisplayPixels, TheExactPlaceOfAPointerGivenInWholePoints)
{
    const DisplayPixels right { QRect(1920, 0, 960, 540), 2 };
    struct Case {
        const char* name;
        QPointF position;
        QList<QPoint> pixels;
        std::optional<QPointF> place;
    };
    // Pixel 2697 lies at 1920 + 777 / 2 = 2308.5, which rounds to the given 2309, so the half
    // point is recovered. Pixel 2000 lies at 1960, too far off to be this pointer, and gives no
    // place.
    const Case cases[] = {
        { "an odd pixel rounded up", QPointF(2309, 278), { QPoint(2697, 555) }, QPointF(2308.5, 277.5) },
        { "an even pixel", QPointF(2309, 278), { QPoint(2698, 556) }, QPointF(2309, 278) },
        { "the event's own among others", QPointF(2309, 278), { QPoint(2000, 100), QPoint(2697, 555) },
            QPointF(2308.5, 277.5) },
        { "none near", QPointF(2309, 278), { QPoint(2000, 100) }, std::nullopt },
        { "nothing told", QPointF(2309, 278), {}, std::nullopt },
    };
    for (const Case& row : cases)
        EXPECT_EQ(right.exactPlace(row.position, row.pixels), row.place) << row.name;
}
