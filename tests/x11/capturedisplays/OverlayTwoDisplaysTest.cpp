#include "app/capture/CaptureOverlayController.h"
#include "app/capture/CaptureOverlayHintBarPanel.h"
#include "app/capture/CaptureOverlayView.h"
#include "core/capture/CaptureOverlayKeyPress.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

// The real overlay over two RandR 1.5 monitors: one window per display, the keyboard and
// pointer held, one review across both, and a selection made on the second display that names it.
namespace {
using namespace quorvel;
using namespace x11kit;
using PointerKind = CaptureOverlayPointerEvent::Kind;

// The two monitors while it lives; the one screen again after, for the other tests here.
struct TwoMonitors {
    ~TwoMonitors()
    {
        joinTheTwoMonitors();
        waitFor([] { return QGuiApplication::screens().size() == 1; }, 5000);
    }
};

bool twoMonitors()
{
    return splitIntoTwoMonitors().isEmpty()
        && waitFor([] { return QGuiApplication::screens().size() == 2; }, 5000);
}

void drag(CaptureOverlayView& view, QPointF from, QPointF to)
{
    view.pointer(PointerKind::press, from);
    view.pointer(PointerKind::drag, (from + to) / 2);
    view.pointer(PointerKind::drag, to);
    view.pointer(PointerKind::release, to);
}

CaptureOverlayView* viewOn(CaptureOverlayController& controller, QPoint global)
{
    for (CaptureOverlayView* view : controller.views()) {
        if (view->geometry().contains(global))
            return view;
    }
    return nullptr;
}

} // namespace

TEST(X11OverlayTwoDisplays, OneReviewAcrossDisplaysAndTheSelectionNamesItsDisplay)
{
    const TwoMonitors monitors;
    if (!twoMonitors())
        GTEST_SKIP() << "no RandR 1.5 monitors here";
    CaptureOverlayRequest request;
    request.displaySnapshots = X11DisplayFreezer().captureCurrentDisplays();
    ASSERT_EQ(request.displaySnapshots.snapshots.size(), 2);
    std::optional<std::optional<CaptureOverlaySelection>> outcome;
    CaptureOverlayController controller({});
    controller.beginOverlay(request,
        [&outcome](std::optional<CaptureOverlaySelection> selection) { outcome = std::move(selection); });
    ASSERT_EQ(controller.views().size(), 2);
    EXPECT_TRUE(waitFor([&controller] { return controller.isGrabbing(); }));
    CaptureOverlayView* left = viewOn(controller, { 10, 10 });
    CaptureOverlayView* right = viewOn(controller, { 700, 10 });
    ASSERT_TRUE(left && right && left != right);

    drag(*left, { 100, 100 }, { 300, 300 });
    EXPECT_EQ(left->state().phase(), CaptureOverlayPhase::review);
    EXPECT_TRUE(right->peerReviewActive());
    EXPECT_FALSE(right->shownRect().has_value());
    EXPECT_FALSE(right->hintBar()->isVisible());

    // A new selection on the other display takes the review over.
    drag(*right, { 800, 100 }, { 1000, 250 });
    EXPECT_EQ(right->state().phase(), CaptureOverlayPhase::review);
    EXPECT_FALSE(left->reviewTarget().has_value());
    EXPECT_FALSE(left->shownRect().has_value());
    EXPECT_TRUE(left->peerReviewActive());

    right->key({ Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier });
    ASSERT_TRUE(outcome && *outcome);
    const ScreenCaptureRegion& region = *(*outcome)->region;
    const CaptureDisplaySnapshot* snapshot = request.displaySnapshots.snapshot(region);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->frame.x, 640);
    EXPECT_EQ(region, ScreenCaptureRegion::make(160, 100, 200, 150, region.displayID, region.displayUUID));
    EXPECT_TRUE(controller.views().isEmpty());
    EXPECT_FALSE(controller.isGrabbing());
}
