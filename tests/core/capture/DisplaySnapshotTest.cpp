/*
 * Checks how screens are numbered and found, and how a region of a frozen display picture becomes
 * pixels and a PNG. Regions measure y downward from the top, while display frames measure it
 * upward, and the global placements turn on that conversion. A region may name its display by
 * number or UUID; without either, its coordinates are global. Small helpers build the displays,
 * regions and screens, so a test states only what it varies.
 */
#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureScreenList.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;

namespace {

// The pixel size divided by the frame size gives the display's scale. The number also fills the
// last field, so the two agree.
CaptureDisplaySnapshot display(qint64 number, ScreenSelectionRect frame, QSize pixels,
    std::optional<QString> uuid = std::nullopt, QColor colour = Qt::red)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(colour);
    return { number, frame, image, std::move(uuid), quint32(number) };
}

// Belongs to display 1 unless told otherwise; std::nullopt for both id and uuid makes a global
// region.
ScreenCaptureRegion region(qint64 x, qint64 y, qint64 w, qint64 h, std::optional<qint64> id = 1,
    std::optional<QString> uuid = std::nullopt)
{
    return { x, y, w, h, id, std::move(uuid) };
}

// Three 100-point squares side by side, starting at x = 0, 100 and 200, with the UUIDs U0 to U2.
// The argument is an index into the list, not a display number.
CaptureScreenList threeScreens(std::optional<qsizetype> main)
{
    CaptureScreenList list;
    for (int i = 0; i < 3; ++i)
        list.screens.append({ { i * 100.0, 0, 100, 100 }, QStringLiteral("U%1").arg(i) });
    list.main = main;
    return list;
}

} // namespace

TEST(CaptureScreenList, NumbersTheMainScreenOneAndTheOthersInOrder)
{
    // The screen at index 1 is the main one and takes number 1; the others get 2 and 3 in list
    // order.
    const CaptureScreenList mainB = threeScreens(1);
    EXPECT_EQ(mainB.displayNumber(0), 2);
    EXPECT_EQ(mainB.displayNumber(1), 1);
    EXPECT_EQ(mainB.displayNumber(2), 3);
    EXPECT_EQ(mainB.displayNumber(7), 1); // a screen not in the list
    // The reverse lookup: a number outside 1 to 3 finds no screen.
    const std::pair<qint64, std::optional<qsizetype>> lookups[]
        = { { 1, 1 }, { 2, 0 }, { 3, 2 }, { 0, std::nullopt }, { 4, std::nullopt }, { -1, std::nullopt } };
    for (const auto& [number, screen] : lookups)
        EXPECT_EQ(mainB.screenForDisplayNumber(number), screen) << number;

    // Without a main screen, number 1 stays unused: the three screens get 2 to 4, and looking up 1
    // finds nothing.
    const CaptureScreenList noMain = threeScreens(std::nullopt);
    EXPECT_EQ(noMain.displayNumber(0), 2);
    EXPECT_EQ(noMain.displayNumber(1), 3);
    EXPECT_EQ(noMain.displayNumber(2), 4);
    EXPECT_EQ(noMain.screenForDisplayNumber(1), std::nullopt);
    EXPECT_EQ(noMain.screenForDisplayNumber(4), 2);
}

TEST(CaptureScreenList, FindsTheScreenOfARegion)
{
    CaptureScreenList list = threeScreens(0);
    // A UUID decides alone, even against a display number that would match.
    EXPECT_EQ(list.screenFor(region(0, 0, 1, 1, 1, QStringLiteral("U2"))), 2);
    // An unknown UUID does not fall back to display number 1, although that screen exists.
    EXPECT_EQ(list.screenFor(region(0, 0, 1, 1, 1, QStringLiteral("missing"))), std::nullopt);
    EXPECT_EQ(list.screenFor(region(0, 0, 1, 1, 3)), 2);
    // Global: the screen overlapping most, the earlier on a tie, none when it meets none.
    EXPECT_EQ(list.screenFor(region(150, 10, 100, 10, std::nullopt)), 1);
    // From 180 to 280 the region covers 20 points of the screen at index 1 and 80 of the one at
    // index 2. The region before it, from 150 to 250, covers 50 of each.
    EXPECT_EQ(list.screenFor(region(180, 10, 100, 10, std::nullopt)), 2);
    EXPECT_EQ(list.screenFor(region(400, 10, 10, 10, std::nullopt)), std::nullopt);
    list.screens[1].displayUUID = QStringLiteral("U2");
    EXPECT_EQ(list.screenForDisplayUUID(QStringLiteral("U2")), std::nullopt); // shared by two
}

TEST(CaptureDisplaySnapshot, CoversEveryPixelARegionTouches)
{
    const CaptureDisplaySnapshot scale2 = display(1, { 0, 0, 100, 50 }, { 200, 100 });
    const CaptureDisplaySnapshot scale15 = display(1, { 0, 0, 100, 100 }, { 150, 150 });
    const qint64 big = std::numeric_limits<qint64>::max();
    struct Case {
        // A reference, so the snapshots have to outlive the table.
        const CaptureDisplaySnapshot& snapshot;
        ScreenCaptureRegion region;
        std::optional<QRect> expected;
    };
    // Edges are rounded outward: at scale 1.5 a region of one point ends at pixel 1.5 and takes 2
    // pixels. A region that leaves the display is refused, not clipped.
    const Case cases[] = {
        { scale2, region(10, 5, 3, 3), QRect(20, 10, 6, 6) },
        { scale15, region(0, 0, 1, 1), QRect(0, 0, 2, 2) },
        { scale2, region(0, 0, 100, 50), QRect(0, 0, 200, 100) },
        { scale2, region(1, 0, 100, 50), std::nullopt }, // one point past the right edge
        { scale2, region(0, 1, 100, 50), std::nullopt },
        { scale2, region(0, 0, 0, 5), std::nullopt },
        { scale2, region(big, 0, 1, 1), std::nullopt }, // overflows instead of wrapping
        { scale2, region(0, 0, 1, 1, 2), std::nullopt }, // another display's
        { scale2, region(0, 0, 1, 1, std::nullopt), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.snapshot.pixelRect(c.region), c.expected)
            << c.region.x << "," << c.region.y << " " << c.region.width;
}

TEST(CaptureDisplaySnapshotSet, LocatesRegionsByUUIDOnlyWithADisplayNumberAndUnshared)
{
    CaptureDisplaySnapshotSet set { { display(1, { 0, 0, 100, 100 }, { 100, 100 }, QStringLiteral("A")),
        display(2, { 100, 0, 100, 100 }, { 100, 100 }, QStringLiteral("B")) } };
    // The UUID wins over the number: the region says display 1 but carries B, and comes back with
    // B's number 2.
    EXPECT_EQ(set.resolvedRegion(region(1, 1, 5, 5, 1, QStringLiteral("B"))),
        region(1, 1, 5, 5, 2, QStringLiteral("B")));
    EXPECT_EQ(set.resolvedRegion(region(1, 1, 5, 5, std::nullopt, QStringLiteral("B"))), std::nullopt);
    // With a number alone, the UUID is filled in from the snapshot.
    EXPECT_EQ(set.resolvedRegion(region(1, 1, 5, 5, 2)), region(1, 1, 5, 5, 2, QStringLiteral("B")));
    // Both displays now carry B, so the UUID no longer tells them apart, and the PNG request fails
    // as well.
    set.snapshots[0].displayUUID = QStringLiteral("B");
    EXPECT_EQ(set.resolvedRegion(region(1, 1, 5, 5, 1, QStringLiteral("B"))), std::nullopt);
    EXPECT_EQ(set.pngData(region(1, 1, 5, 5, 1, QStringLiteral("B"))), std::nullopt);
}

TEST(CaptureDisplaySnapshotSet, PlacesGlobalRegionsOnTheDisplayHoldingThem)
{
    // B sits above A: the union's top is B's top, 2000 points up.
    const CaptureDisplaySnapshotSet set { { display(
                                                1, { 0, 0, 1440, 900 }, { 1440, 900 }, QStringLiteral("A")),
        display(2, { 0, 900, 1920, 1100 }, { 1920, 1100 }, QStringLiteral("B")) } };
    // Global y counts down from 2000. A's top is 900 points up, which is 1100 down, so 1200
    // becomes 1200 - 1100 = 100 on A.
    EXPECT_EQ(set.displayScopedRegion(region(100, 1200, 200, 100, std::nullopt)),
        region(100, 100, 200, 100, 1, QStringLiteral("A")));
    EXPECT_EQ(set.displayScopedRegion(region(100, 10, 200, 100, std::nullopt)),
        region(100, 10, 200, 100, 2, QStringLiteral("B")));
    // Runs from 1050 to 1150 and so crosses the border between the displays at 1100; it is
    // refused, not split.
    EXPECT_EQ(set.displayScopedRegion(region(100, 1050, 200, 100, std::nullopt)), std::nullopt); // straddles
    EXPECT_EQ(set.displayScopedRegion(region(std::numeric_limits<qint64>::max(), 0, 1, 1, std::nullopt)),
        std::nullopt);
    EXPECT_EQ(
        CaptureDisplaySnapshotSet().displayScopedRegion(region(0, 0, 1, 1, std::nullopt)), std::nullopt);
}

TEST(CaptureDisplaySnapshotSet, CropsThePNGFromTheFrozenPicture)
{
    CaptureDisplaySnapshot frozen = display(1, { 0, 0, 100, 50 }, { 200, 100 });
    // A QImage shares its pixels until it is written to, so the snapshot changes only with the
    // assignment below.
    QImage image = frozen.image;
    image.fill(Qt::white);
    // At scale 2 the region (20, 10, 10, 10) covers pixels 40 to 59 across and 20 to 39 down,
    // exactly this block. A crop off by one pixel would bring white into one of the two corners
    // checked.
    for (int y = 20; y < 40; ++y)
        for (int x = 40; x < 60; ++x)
            image.setPixelColor(x, y, QColor(10, 200, 30));
    frozen.image = image;
    const CaptureDisplaySnapshotSet set { { frozen } };
    const std::optional<QByteArray> png = set.pngData(region(20, 10, 10, 10));
    ASSERT_TRUE(png.has_value());
    const QImage cropped = QImage::fromData(*png, "PNG");
    EXPECT_EQ(cropped.size(), QSize(20, 20));
    EXPECT_EQ(cropped.pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(cropped.pixelColor(19, 19), QColor(10, 200, 30));

    // Pixels the whole points cannot say (from the odd pixel 41 of a 2× picture) are cropped as
    // given; pixels off the picture leave the region's.
    const QImage odd = QImage::fromData(*set.pngData(region(20, 10, 10, 10), QRect(41, 21, 19, 18)), "PNG");
    // Pixel (18, 17) of this crop is (59, 38) of the picture, still inside the coloured block.
    EXPECT_EQ(odd.size(), QSize(19, 18));
    EXPECT_EQ(odd.pixelColor(18, 17), QColor(10, 200, 30));
    // Here 190 + 20 = 210 passes the picture's width of 200, so the region's own 20 by 20 pixels
    // are used.
    EXPECT_EQ(QImage::fromData(*set.pngData(region(20, 10, 10, 10), QRect(190, 90, 20, 20)), "PNG").size(),
        QSize(20, 20));
}

TEST(CaptureDisplaySnapshotSet, PairsEachDisplayWithItsSnapshotOrTellsOneIsMissing)
{
    CaptureDisplaySnapshotSet set;
    CaptureDisplaySnapshot left;
    left.displayNumber = 1;
    left.frame = { 0, 0, 1280, 800 };
    CaptureDisplaySnapshot right = left;
    right.displayNumber = 2;
    right.frame = { 1280, 0, 1920, 1080 };
    set.snapshots = { left, right };
    // Matches by frame and answers in the order asked for, here the right display first. An empty
    // outer value means the set is stale; an empty entry means that display is shown live.
    const std::optional<QList<std::optional<CaptureDisplaySnapshot>>> paired
        = set.pairedWith({ { 1280, 0, 1920, 1080 }, { 0, 0, 1280, 800 } });
    ASSERT_TRUE(paired);
    EXPECT_EQ((*paired)[0]->displayNumber, 2);
    EXPECT_EQ((*paired)[1]->displayNumber, 1);
    // A display attached after the freeze: the set is stale.
    EXPECT_FALSE(set.pairedWith({ { 0, 0, 1280, 800 }, { 0, 800, 1024, 768 } }));
    // No set at all: every display live.
    const auto live = CaptureDisplaySnapshotSet().pairedWith({ { 0, 0, 1280, 800 } });
    ASSERT_TRUE(live);
    ASSERT_EQ(live->size(), 1);
    EXPECT_FALSE(live->first());
}
