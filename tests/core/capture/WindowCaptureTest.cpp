/*
 * Tests how windows are listed for capture and how a captured window image gets an opaque backing.
 * The listing turns window types and states into a layer, drops windows that cannot be captured
 * and gives the rest a region and a frame. The composite takes sample colours near the corners, at
 * points chosen by the sampling plan, and fills the transparent parts of each quarter with the
 * colour found there. The two parts do not depend on each other in these tests.
 */
#include "core/capture/CaptureWindowListing.h"
#include "core/capture/WindowComposite.h"
#include "core/capture/WindowCompositeSamplingPlan.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(WindowCompositeSamplingPlan, SamplesJustInsideEachCorner)
{
    using Points = QList<QPoint>;
    struct Case {
        int width, height;
        std::optional<Points> expected;
    };
    // Points come in the order bottom left, bottom right, top left, top right, with y growing
    // downwards. For 300 by 200 the inset is 24, so the far positions are 300 - 24 = 276 and 200 -
    // 24 = 176. The inset shrinks to 4 for a 10 by 10 image, and a side of 3 gives no points at
    // all.
    const Case cases[] = {
        { 300, 200, Points { { 24, 176 }, { 276, 176 }, { 24, 24 }, { 276, 24 } } },
        { 1000, 800, Points { { 40, 760 }, { 960, 760 }, { 40, 40 }, { 960, 40 } } },
        { 10, 10, Points { { 4, 6 }, { 6, 6 }, { 4, 4 }, { 6, 4 } } },
        { 3, 100, std::nullopt },
        { 100, 3, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowCompositeSamplingPlan::samplePoints(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
}

TEST(WindowComposite, BacksTransparentCornersWithTheColourInsideThem)
{
    QImage window(301, 200, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::transparent);
    const QColor bottomLeft(200, 10, 10), topRight(10, 10, 200);
    // Each coloured patch is 50 pixels wide and high, so the sample point of its corner falls
    // inside it. The other two corners stay transparent.
    for (int y = 150; y < 200; ++y)
        for (int x = 0; x < 50; ++x)
            window.setPixelColor(x, y, bottomLeft);
    for (int y = 0; y < 50; ++y)
        for (int x = 251; x < 301; ++x)
            window.setPixelColor(x, y, topRight);
    const std::optional<QImage> composite = WindowComposite::composite(window);
    ASSERT_TRUE(composite.has_value());
    EXPECT_EQ(composite->size(), window.size());
    EXPECT_EQ(composite->pixelColor(5, 195), bottomLeft);
    EXPECT_EQ(composite->pixelColor(100, 120), bottomLeft); // bottom-left quarter, transparent in the window
    EXPECT_EQ(composite->pixelColor(200, 60), topRight); // top-right quarter
    EXPECT_EQ(composite->pixelColor(10, 10), QColor(0, 0, 0)); // a transparent sample backs as opaque black
    // A width of 3 yields no sample points, so there is no composite either.
    EXPECT_FALSE(WindowComposite::composite(QImage(3, 100, QImage::Format_ARGB32)).has_value());
}

TEST(CaptureWindowListing, MapsWindowTypesAndStatesToLayers)
{
    using Window = CaptureWindowListing::Window;
    auto window = [](QList<QString> types, QList<QString> states = {}, bool overrideRedirect = false) {
        Window w;
        w.types = std::move(types);
        w.states = std::move(states);
        w.overrideRedirect = overrideRedirect;
        return w;
    };
    const QString type = QStringLiteral("_NET_WM_WINDOW_TYPE_");
    const QString state = QStringLiteral("_NET_WM_STATE_");
    // A state can raise the layer: ABOVE lifts a normal window from 0 to 3, and MODAL lifts a
    // dialog to 8. Types without a layer keep none even with override-redirect, as the drag and
    // drop row shows.
    const std::pair<Window, std::optional<int>> cases[] = {
        { window({}), 0 },
        { window({ type + "NORMAL" }), 0 },
        { window({ type + "NORMAL" }, { state + "ABOVE" }), 3 },
        { window({ type + "UTILITY" }), 3 },
        { window({ type + "TOOLBAR" }), 3 },
        { window({ type + "DIALOG" }), 0 },
        { window({ type + "DIALOG" }, { state + "MODAL" }), 8 },
        { window({ type + "POPUP_MENU" }), 101 },
        { window({ type + "DROPDOWN_MENU" }), 101 },
        { window({}, {}, true), 101 },
        { window({ type + "DESKTOP" }), std::nullopt },
        { window({ type + "DOCK" }), std::nullopt },
        { window({ type + "NOTIFICATION" }), std::nullopt },
        { window({ type + "DND" }, {}, true), std::nullopt },
    };
    for (const auto& [w, layer] : cases)
        EXPECT_EQ(CaptureWindowListing::layer(w), layer)
            << (w.types.isEmpty() ? QString() : w.types.first()).toStdString();
}

TEST(CaptureWindowListing, OffersOtherProcessesVisibleWindowsFrontToBack)
{
    using Window = CaptureWindowListing::Window;
    // Two screens side by side, the second one 100 pixels higher: the desktop's top is at -100.
    const QList<QRectF> screens { { 0, 0, 1000, 800 }, { 1000, -100, 1000, 900 } };
    const QRectF desktop(0, -100, 2000, 900);
    const ScreenCoordinateConverter converter({ 0, 0, 1000, 800 }, desktop);
    const auto window = [](quint32 id, QRectF frame, qint64 process) {
        Window w;
        w.windowID = id;
        w.frame = frame;
        w.processID = process;
        return w;
    };
    // The first five windows each break one rule: our own process 42, a width of 19, a dock type,
    // an opacity of 0.005 and the hidden state. Only the sixth may be offered.
    const Window own = window(1, { 10, 10, 300, 200 }, 42);
    const Window tiny = window(2, { 10, 10, 19, 200 }, 7);
    Window dock = window(3, { 0, 0, 1000, 30 }, 7);
    dock.types = { QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK") };
    Window faded = window(4, { 10, 10, 300, 200 }, 7);
    faded.opacity = 0.005;
    Window hidden = window(5, { 10, 10, 300, 200 }, 7);
    hidden.states = { QStringLiteral("_NET_WM_STATE_HIDDEN") };
    const Window shown = window(6, { 1100, -50, 400, 300 }, 7);
    const QList<CaptureOverlayWindowCandidate> offered
        = CaptureWindowListing::candidates({ own, tiny, dock, faded, hidden, shown }, 42, converter, screens);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].windowID, 6u);
    EXPECT_EQ(offered[0].zIndex, 5); // skipped windows keep their places
    // The capture region counts from the desktop's top left, so y is -50 + 100 = 50.
    EXPECT_EQ(offered[0].captureRegion, ScreenCaptureRegion::make(1100, 50, 400, 300));
    // The frame counts upwards from the bottom of the first screen, which is 800 high. The
    // window's lower edge is at -50 + 300 = 250, hence 800 - 250 = 550.
    EXPECT_EQ(offered[0].frame, (ScreenSelectionRect { 1100, 550, 400, 300 }));
}

// A window is offered as the user sees it: the part the screen shows of one past its edge, and
// nothing of one that draws nothing.
TEST(CaptureWindowListing, OffersTheShownPartOfAWindowAndNoneThatDrawsNothing)
{
    using Window = CaptureWindowListing::Window;
    const QList<QRectF> screens { { 0, 0, 1920, 1080 } };
    const ScreenCoordinateConverter converter = ScreenCoordinateConverter::forScreens(screens, 0);
    const auto window = [](quint32 id, QRectF frame) {
        Window w;
        w.windowID = id;
        w.frame = frame;
        w.processID = 7;
        // Override-redirect puts these windows on layer 101, which can be captured, so the ones
        // left out fail for another reason.
        w.overrideRedirect = true;
        return w;
    };
    Window inputOnly = window(1, { 100, 100, 300, 200 });
    inputOnly.inputOnly = true;
    const Window pastTheCorner = window(2, { 1750, 950, 300, 200 });
    // Starts exactly at the screen's right edge, so the two areas share no pixel.
    const Window offScreen = window(3, { 1920, 0, 300, 200 });
    // The size limit applies to the shown part: the whole window is 300 wide, but a strip of 10 is
    // below the minimum of 20.
    const Window sliver = window(4, { -290, 300, 300, 200 }); // 10 pixels show
    const QList<CaptureOverlayWindowCandidate> offered = CaptureWindowListing::candidates(
        { inputOnly, pastTheCorner, offScreen, sliver }, 42, converter, screens);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].windowID, 2u);
    // The screen ends at 1920 and 1080, leaving 1920 - 1750 = 170 by 1080 - 950 = 130.
    EXPECT_EQ(offered[0].captureRegion, ScreenCaptureRegion::make(1750, 950, 170, 130));
    EXPECT_EQ(offered[0].frame, (ScreenSelectionRect { 1750, 0, 170, 130 }));
    ASSERT_TRUE(offered[0].shownPart);
    // The shown part is given as fractions of the whole window, measured from its top left, so it
    // does not depend on the pixel size of the window's image.
    EXPECT_EQ(*offered[0].shownPart, QRectF(0, 0, 170.0 / 300, 130.0 / 200));

    // Across two screens, the whole window; past the edge of the second, what both show of it.
    const QList<QRectF> two { { 0, 0, 1000, 800 }, { 1000, 0, 1000, 800 } };
    const QList<CaptureOverlayWindowCandidate> straddling = CaptureWindowListing::candidates(
        { window(5, { 900, 100, 400, 200 }), window(6, { 900, 700, 400, 200 }) }, 42,
        ScreenCoordinateConverter::forScreens(two, 0), two);
    ASSERT_EQ(straddling.size(), 2);
    EXPECT_EQ(straddling[0].captureRegion, ScreenCaptureRegion::make(900, 100, 400, 200));
    EXPECT_EQ(straddling[0].frame, (ScreenSelectionRect { 900, 500, 400, 200 }));
    // No part is recorded when the screens together show the whole window, so callers must expect
    // an empty value.
    EXPECT_FALSE(straddling[0].shownPart);
    EXPECT_EQ(straddling[1].captureRegion, ScreenCaptureRegion::make(900, 700, 400, 100));
    // The window reaches down to 900 but both screens end at 800, so the full width and 100 of its
    // 200 rows remain.
    EXPECT_EQ(*straddling[1].shownPart, QRectF(0, 0, 1, 0.5));
}
