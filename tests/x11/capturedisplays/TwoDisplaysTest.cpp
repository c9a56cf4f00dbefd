/*
 * Splits the desktop into two displays of 640 by 800 and checks which pixels a capture returns.
 * The first test covers each display in its own colour, runs the capture tool with an overlay that
 * answers at once, and reads the centre of the resulting PNG to tell the displays apart. The
 * second places a window over the shared edge and checks the region offered for it. Both wait for
 * Qt to report the new screens before using them.
 */
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/execution/ScreenCaptureTool.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "x11/kit/CaptureSelection.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OverlayCaptureContext.h"
#include "x11/kit/SolidWindowCapture.h"
#include "x11/kit/Wait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Two RandR 1.5 monitors on one Xvfb screen (set up with xrandr --setmonitor): each is frozen as
// its own display, and a full-screen pick on the second display gives that display's pixels.
namespace {
using namespace quorvel;
using namespace x11kit;

// Reviews the whole of the display it names, then copies it.
class FullScreenOverlay final : public CaptureOverlayPresenting {
public:
    explicit FullScreenOverlay(qint64 display)
        : m_display(display)
    {
    }
    // Completes before returning, without showing a window, so the selection is already made when
    // the caller gets control back.
    void beginOverlay(const CaptureOverlayRequest&, Completion completion) override
    {
        completion(CaptureOverlaySelection::fullScreen(CaptureOverlayAction::copy, m_display));
    }

private:
    qint64 m_display;
};

std::unique_ptr<QWidget> colouredCover(const QScreen& screen, QColor colour)
{
    // Bypassing the window manager leaves the cover without a frame and exactly on the screen's
    // geometry. It disappears with the returned pointer, so the caller keeps that until the
    // captures are done.
    auto cover = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, colour);
    cover->setPalette(palette);
    cover->setGeometry(screen.geometry());
    cover->show();
    return cover;
}

QColor centreOf(const QByteArray& png)
{
    // PNG is lossless, so the colour can be compared exactly. Undecodable data yields an invalid
    // colour, which matches neither cover.
    const QImage image = QImage::fromData(png, "PNG");
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(X11CaptureDisplays, FullScreenOnTheSecondDisplayCapturesThatDisplay)
{
    if (const QByteArray refused = splitIntoTwoMonitors(); !refused.isEmpty())
        GTEST_SKIP() << "no RandR 1.5 monitors here: " << refused.constData();
    // Qt learns of the split through X events, so its screen list lags behind the command.
    ASSERT_TRUE(waitFor([] { return QGuiApplication::screens().size() == 2; }));

    const QScreen* primary = QGuiApplication::primaryScreen();
    // Takes whichever of the two screens is not primary: index 1 when the first one is, otherwise
    // index 0.
    const QScreen* other
        = QGuiApplication::screens().at(QGuiApplication::screens().first() == primary ? 1 : 0);
    const QColor mainColour(200, 30, 30), secondColour(20, 180, 60);
    const std::unique_ptr<QWidget> mainCover = colouredCover(*primary, mainColour);
    const std::unique_ptr<QWidget> secondCover = colouredCover(*other, secondColour);
    auto freezer = std::make_shared<X11DisplayFreezer>();
    // Showing a widget does not mean it is on screen yet. A black pixel near a display's corner is
    // read as a cover not drawn, and the freeze is repeated until both have colour.
    ASSERT_TRUE(waitFor([&] {
        const CaptureDisplaySnapshotSet set = freezer->captureCurrentDisplays();
        return set.snapshots.size() == 2 && set.snapshots[0].image.pixelColor(5, 5) != QColor(Qt::black)
            && set.snapshots[1].image.pixelColor(5, 5) != QColor(Qt::black);
    }));

    const CaptureDisplaySnapshotSet set = freezer->captureCurrentDisplays();
    QList<qint64> numbers;
    for (const CaptureDisplaySnapshot& snapshot : set.snapshots) {
        numbers.append(snapshot.displayNumber);
        EXPECT_EQ(snapshot.image.size(), QSize(640, 800));
        ASSERT_TRUE(snapshot.displayUUID.has_value());
        EXPECT_FALSE(snapshot.displayUUID->isEmpty());
    }
    // Sorted first, so the check needs the numbers 1 and 2 but no particular order of snapshots.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<qint64> { 1, 2 }));
    EXPECT_NE(set.snapshots[0].displayUUID, set.snapshots[1].displayUUID);

    ScreenCaptureTool::Collaborators c;
    c.captureSnapshots = [freezer] { return freezer->captureCurrentDisplays(); };
    // The overlay always names display 2, so the second colour in the result shows that its choice
    // was followed.
    ScreenCaptureTool tool(c, std::make_shared<x11kit::OverlayCaptureContext>([] {
        return std::make_unique<FullScreenOverlay>(2);
    }));
    const std::optional<CapturedScreenshot> picked = selectAndRender(tool);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(centreOf(*picked->imageData), secondColour);
    // Without an overlay the full screen stays the main display's.
    const std::optional<CapturedScreenshot> main = selectAndRender(
        tool, { ScreenCaptureTarget::fullScreen, {}, CaptureOverlayAction::copy, std::nullopt });
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(centreOf(*main->imageData), mainColour);
}

// A window across the two displays is offered and captured whole, each half from its display.
TEST(X11CaptureDisplays, AWindowAcrossTwoDisplaysIsCapturedWhole)
{
    // From one screen, whatever a test before left.
    joinTheTwoMonitors();
    // Without this wait, the one for two screens below could be met by screens left from an
    // earlier split.
    ASSERT_TRUE(waitFor([] { return QGuiApplication::screens().size() == 1; }));
    if (const QByteArray refused = splitIntoTwoMonitors(); !refused.isEmpty())
        GTEST_SKIP() << "no RandR 1.5 monitors here: " << refused.constData();
    // Set only once the split has succeeded, the guard joins the monitors again on every way out,
    // including a failed ASSERT.
    const auto join = qScopeGuard([] {
        joinTheTwoMonitors();
        waitFor([] { return QGuiApplication::screens().size() == 1; }, 5000);
    });
    ASSERT_TRUE(waitFor([] { return QGuiApplication::screens().size() == 2; }));
    // About 250 pixels wide from x 560: across the displays' edge at 640.
    ScreenCaptureRegion offered;
    // A fatal failure inside the helper returns only from the helper; this macro ends the test
    // too, before offered is read.
    ASSERT_NO_FATAL_FAILURE(expectSolidWindowCaptured(false, QStringLiteral("40x12+560+200"), &offered));
    // The region must lie on both sides of the edge: from x 560 with a width of 250 it ends at
    // 810, past 640.
    EXPECT_LT(offered.x, 640);
    EXPECT_GT(offered.x + offered.width, 640);
}
