#include "core/capture/ScreenCoordinateConverter.h"
#include "core/capture/ScreenCaptureRegion.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Qt's geometry of each layout, the primary screen first: its lower-left corner is the core's
// origin, y up; regions without a display id measure y down from the top of the union.
TEST(ScreenCoordinateConverter, MapsMultiScreenLayouts)
{
    struct Case {
        const char* name;
        QList<QRectF> screens; // Qt geometry; index 0 is primary
        QPointF qtPoint;
        ScreenSelectionPoint corePoint;
        QList<ScreenSelectionRect> coreFrames;
    };
    const Case cases[] = {
        { "single", { QRectF(0, 0, 1920, 1080) }, QPointF(100, 80), { 100, 1000 }, { { 0, 0, 1920, 1080 } } },
        { "second screen above", { QRectF(0, 1080, 1920, 1080), QRectF(320, 0, 1280, 1080) },
            QPointF(400, 100), { 400, 2060 }, { { 0, 0, 1920, 1080 }, { 320, 1080, 1280, 1080 } } },
        { "second screen left", { QRectF(1280, 0, 1920, 1080), QRectF(0, 200, 1280, 720) }, QPointF(10, 300),
            { -1270, 780 }, { { 0, 0, 1920, 1080 }, { -1280, 160, 1280, 720 } } },
    };
    for (const Case& c : cases) {
        const ScreenCoordinateConverter converter = ScreenCoordinateConverter::forScreens(c.screens, 0);
        EXPECT_EQ(converter.toCore(c.qtPoint), c.corePoint) << c.name;
        EXPECT_EQ(converter.toQt(c.corePoint), c.qtPoint) << c.name;
        for (qsizetype index = 0; index < c.screens.size(); ++index) {
            EXPECT_EQ(converter.toCore(c.screens.at(index)), c.coreFrames.at(index)) << c.name << index;
            EXPECT_EQ(converter.toQt(c.coreFrames.at(index)), c.screens.at(index)) << c.name << index;
        }
    }
}

TEST(ScreenCoordinateConverter, RegionsRoundTripOnEveryScreenWithItsOwnScale)
{
    // Primary 1920x1080 at scale 1; a 2x screen above it and one to the left.
    const QList<QRectF> screens { QRectF(1280, 1080, 1920, 1080), QRectF(1600, 0, 1280, 1080),
        QRectF(0, 1200, 1280, 720) };
    const QList<double> scales { 1, 2, 1 };
    const ScreenCoordinateConverter converter = ScreenCoordinateConverter::forScreens(screens, 0);
    for (qsizetype index = 0; index < screens.size(); ++index) {
        const ScreenCaptureDisplay display = converter.display(
            screens.at(index), scales.at(index), index + 1, QStringLiteral("D%1").arg(index));
        EXPECT_EQ(display.desktopFrame, converter.toCore(QRectF(0, 0, 3200, 2160)));
        EXPECT_EQ(display.scale, scales.at(index));
        // 100 pixels right of and 50 below the screen's top-left corner, 200 x 100.
        const QRectF qtSelection(screens.at(index).x() + 100, screens.at(index).y() + 50, 200, 100);
        const std::optional<ScreenCaptureRegion> region
            = ScreenCaptureRegion::fromAppKitSelection(converter.toCore(qtSelection), display, 4);
        ASSERT_TRUE(region);
        EXPECT_EQ(*region,
            (ScreenCaptureRegion { 100, 50, 200, 100, index + 1, QStringLiteral("D%1").arg(index) }));
        EXPECT_EQ(converter.toQt(region->appKitSelection(display)), qtSelection);

        // Without a display id: x global from the primary's left, y from the union's top.
        ScreenCaptureDisplay desktop = display;
        desktop.captureDisplayID.reset();
        const std::optional<ScreenCaptureRegion> global
            = ScreenCaptureRegion::fromAppKitSelection(converter.toCore(qtSelection), desktop, 4);
        ASSERT_TRUE(global);
        EXPECT_EQ(global->x, qint64(qtSelection.x() - 1280));
        EXPECT_EQ(global->y, qint64(qtSelection.y()));
    }
}

TEST(ScreenCoordinateConverter, ViewPointsFlipWithinTheView)
{
    EXPECT_EQ(ScreenCoordinateConverter::toView(QPointF(10, 20), 600), (ScreenSelectionPoint { 10, 580 }));
    EXPECT_EQ(ScreenCoordinateConverter::fromView(ScreenSelectionPoint { 10, 580 }, 600), QPointF(10, 20));
    EXPECT_EQ(ScreenCoordinateConverter::toView(QRectF(10, 20, 30, 40), 600),
        (ScreenSelectionRect { 10, 540, 30, 40 }));
    EXPECT_EQ(ScreenCoordinateConverter::fromView(ScreenSelectionRect { 10, 540, 30, 40 }, 600),
        QRectF(10, 20, 30, 40));
}
