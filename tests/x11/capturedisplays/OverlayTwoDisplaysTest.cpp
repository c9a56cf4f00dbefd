#include "app/capture/CaptureOverlayController.h"
#include "app/capture/CaptureOverlayHintBarPanel.h"
#include "app/capture/CaptureOverlayToolbarPanel.h"
#include "app/capture/CaptureOverlayView.h"
#include "app/views/ReachableWindows.h"
#include "core/capture/CaptureOverlayKeyPress.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>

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

// A window given in Qt's pixels (y down), offered as the overlay offers windows.
CaptureOverlayWindowCandidate candidate(quint32 id, QRect geometry)
{
    CaptureOverlayWindowCandidate window;
    window.windowID = id;
    window.frame = { double(geometry.x()), double(800 - geometry.y() - geometry.height()),
        double(geometry.width()), double(geometry.height()) };
    return window;
}

// The real overlay over both displays, driven by the pointer and the keyboard as a user would.
struct OpenOverlay {
    CaptureOverlayRequest request;
    std::optional<std::optional<CaptureOverlaySelection>> outcome;
    CaptureOverlayController controller { {} };
    CaptureOverlayView* left = nullptr;
    CaptureOverlayView* right = nullptr;

    explicit OpenOverlay(QList<CaptureOverlayWindowCandidate> windows = {})
    {
        request.displaySnapshots = X11DisplayFreezer().captureCurrentDisplays();
        request.windowCandidates = std::move(windows);
        controller.beginOverlay(request,
            [this](std::optional<CaptureOverlaySelection> selection) { outcome = std::move(selection); });
        left = viewOn(controller, { 10, 10 });
        right = viewOn(controller, { 700, 10 });
    }
    bool ready() const
    {
        return left && right && left != right && waitFor([this] { return controller.isGrabbing(); });
    }
    const CaptureDisplaySnapshot& leftSnapshot() const { return request.displaySnapshots.snapshots.at(0); }
    // The selection once the overlay finished with one.
    const CaptureOverlaySelection* finished()
    {
        return waitFor([this] { return outcome.has_value(); }) && *outcome ? &**outcome : nullptr;
    }
};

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

// Keys and the toolbar work on every display: a press moves the keys to the display pressed on,
// and the pointer's display has them while none holds a selection.
TEST(X11OverlayTwoDisplays, TheDisplayPressedOnTakesTheKeysAndItsToolbarAnswers)
{
    const TwoMonitors monitors;
    if (!twoMonitors())
        GTEST_SKIP() << "no RandR 1.5 monitors here";
    {
        OpenOverlay overlay;
        ASSERT_TRUE(overlay.ready());
        EXPECT_EQ(overlay.controller.keyView(), overlay.right) << "the last display's at first";
        dragBy({ 800, 100 }, { 200, 150 });
        ASSERT_TRUE(waitFor([&] { return overlay.right->reviewTarget().has_value(); }));
        // A display whose peer holds the review is in review too, without a selection of its own.
        dragBy({ 100, 100 }, { 200, 200 });
        ASSERT_TRUE(waitFor([&] { return overlay.left->reviewTarget().has_value(); }));
        EXPECT_EQ(overlay.controller.keyView(), overlay.left);
        EXPECT_TRUE(overlay.right->peerReviewActive());
        key(QStringLiteral("Return"));
        const CaptureOverlaySelection* selection = overlay.finished();
        ASSERT_TRUE(selection && selection->region);
        EXPECT_EQ(selection->action, CaptureOverlayAction::copy);
        EXPECT_EQ(*selection->region,
            ScreenCaptureRegion::make(100, 100, 200, 200, overlay.leftSnapshot().displayNumber,
                overlay.leftSnapshot().displayUUID));
    }
    {
        OpenOverlay overlay;
        ASSERT_TRUE(overlay.ready());
        dragBy({ 100, 300 }, { 300, 200 });
        ASSERT_TRUE(waitFor([&] { return overlay.left->toolbar()->isVisible(); }));
        auto* pin = overlay.left->toolbar()->findChild<QToolButton*>(QStringLiteral("pin"));
        ASSERT_TRUE(pin);
        clickAt(pin->mapToGlobal(pin->rect().center()), 1);
        const CaptureOverlaySelection* selection = overlay.finished();
        ASSERT_TRUE(selection && selection->region);
        EXPECT_EQ(selection->action, CaptureOverlayAction::pin);
        EXPECT_EQ(selection->region->displayID, overlay.leftSnapshot().displayNumber);
    }
    {
        // F takes the display the pointer is on.
        OpenOverlay overlay;
        ASSERT_TRUE(overlay.ready());
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("320"), QStringLiteral("400") });
        ASSERT_TRUE(waitFor([&] { return overlay.controller.keyView() == overlay.left; }));
        key(QStringLiteral("f Return"));
        const CaptureOverlaySelection* selection = overlay.finished();
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->kind, CaptureOverlaySelection::Kind::fullScreen);
        EXPECT_EQ(selection->displayID, overlay.leftSnapshot().displayNumber);
    }
    {
        // Tab offers the windows of the pointer's display, and the one chosen there is confirmed.
        OpenOverlay overlay({ candidate(11, { 700, 100, 300, 300 }), candidate(12, { 100, 500, 300, 200 }) });
        ASSERT_TRUE(overlay.ready());
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("100") });
        ASSERT_TRUE(waitFor([&] { return overlay.controller.keyView() == overlay.left; }));
        key(QStringLiteral("Tab Return"));
        ASSERT_TRUE(waitFor([&] { return overlay.left->reviewTarget().has_value(); }));
        key(QStringLiteral("Return"));
        const CaptureOverlaySelection* selection = overlay.finished();
        ASSERT_TRUE(selection && selection->window);
        EXPECT_EQ(selection->window->windowID, 12u);
    }
}

// A window chosen on one display that runs onto the other is framed on both: the copy is whole.
TEST(X11OverlayTwoDisplays, AWindowAcrossBothDisplaysIsFramedOnEach)
{
    const TwoMonitors monitors;
    if (!twoMonitors())
        GTEST_SKIP() << "no RandR 1.5 monitors here";
    OpenOverlay overlay({ candidate(21, { 400, 200, 500, 300 }) });
    ASSERT_TRUE(overlay.ready());
    overlay.left->pointer(PointerKind::press, { 500, 300 });
    overlay.left->pointer(PointerKind::release, { 500, 300 });
    ASSERT_EQ(overlay.left->state().phase(), CaptureOverlayPhase::review);
    ASSERT_TRUE(overlay.left->frame().selection);
    EXPECT_EQ(*overlay.left->frame().selection, QRectF(400, 200, 500, 300));
    ASSERT_TRUE(overlay.right->frame().selection);
    EXPECT_EQ(*overlay.right->frame().selection, QRectF(-240, 200, 500, 300));
    EXPECT_EQ(overlay.right->frame().windowHighlights, QList<QRectF>({ QRectF(-240, 200, 500, 300) }));
    EXPECT_FALSE(overlay.right->toolbar()->isVisible());
    // A new selection there drops the frame.
    drag(*overlay.right, { 1000, 700 }, { 1100, 750 });
    EXPECT_FALSE(overlay.left->frame().selection);
}

// Pointed at or reached by Tab on either display, that window is framed on both, as a click or
// Return copies it whole; the pointer leaving it for either display leaves no frame anywhere.
TEST(X11OverlayTwoDisplays, AWindowAcrossBothDisplaysIsFramedOnEachFromTheFirstHoverAndTab)
{
    const TwoMonitors monitors;
    if (!twoMonitors())
        GTEST_SKIP() << "no RandR 1.5 monitors here";
    struct Step {
        std::optional<QPoint> pointerTo; // none: Tab, on the display under the pointer
        bool framed;
    };
    const QPoint offLeft(100, 700), overLeft(500, 300), overRight(800, 300), offRight(1100, 700);
    // Each in an overlay of its own: a frame left behind would hide the next one missing.
    const QList<QList<Step>> routes {
        { { offLeft, false }, { overLeft, true }, { offRight, false }, { overRight, true },
            { offLeft, false } },
        { { offRight, false }, { std::nullopt, true }, { offLeft, false }, { std::nullopt, true } },
    };
    for (const QList<Step>& steps : routes) {
        OpenOverlay overlay({ candidate(21, { 400, 200, 500, 300 }) });
        ASSERT_TRUE(overlay.ready());
        QPoint pointer;
        for (const Step& step : steps) {
            if (step.pointerTo) {
                pointer = *step.pointerTo;
                xdotool({ QStringLiteral("mousemove"), QString::number(pointer.x()),
                    QString::number(pointer.y()) });
            } else {
                ASSERT_TRUE(waitFor(
                    [&] { return overlay.controller.keyView() == viewOn(overlay.controller, pointer); }));
                key(QStringLiteral("Tab"));
            }
            const QList<QRectF> left = step.framed ? QList { QRectF(400, 200, 500, 300) } : QList<QRectF>();
            const QList<QRectF> right = step.framed ? QList { QRectF(-240, 200, 500, 300) } : QList<QRectF>();
            EXPECT_TRUE(waitFor([&] {
                return overlay.left->frame().windowHighlights == left
                    && overlay.right->frame().windowHighlights == right;
            })) << (step.pointerTo ? "pointer moved to " : "Tab with the pointer at ")
                << pointer.x() << "," << pointer.y() << ": framed "
                << overlay.left->frame().windowHighlights.size() << " on the left, "
                << overlay.right->frame().windowHighlights.size() << " on the right";
        }
        key(QStringLiteral("Escape"));
        ASSERT_TRUE(waitFor([&] { return overlay.outcome.has_value(); }));
    }
}

// A dock reserving the bottom of the desktop while the overlay is open moves a window of ours
// that it covers, not the overlay: its views keep covering their displays over the frozen picture.
TEST(X11OverlayTwoDisplays, TheOverlayKeepsItsDisplaysWhenADockReservesPartOfThem)
{
    const TwoMonitors monitors;
    if (!twoMonitors())
        GTEST_SKIP() << "no RandR 1.5 monitors here";
    const ReachableWindows reachable;
    // One that no window manager moves, as a pin or the recording HUD.
    QWidget plain(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    plain.setGeometry(100, 650, 300, 100);
    plain.show();
    OpenOverlay overlay;
    ASSERT_TRUE(overlay.ready());
    const QRect left = overlay.left->geometry();
    const QRect right = overlay.right->geometry();
    {
        QWidget dock;
        dock.setWindowTitle(QStringLiteral("dock-of-another-program"));
        dock.setGeometry(700, 760, 200, 30);
        dock.show();
        quint32 dockWindow = 0;
        ASSERT_TRUE(waitFor(
            [&] { return (dockWindow = windowTitled(QStringLiteral("dock-of-another-program"))) != 0; }));
        // 200 pixels at the bottom, across the whole desktop.
        ASSERT_EQ(
            runTool(QStringLiteral("xprop"),
                { QStringLiteral("-id"), QString::number(dockWindow), QStringLiteral("-f"),
                    QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"), QStringLiteral("-set"),
                    QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("0,0,0,200,0,0,0,0,0,0,0,1279") })
                .exitCode,
            0);
        // The windows are looked at once the free area has changed; the plain one shows they were.
        ASSERT_TRUE(waitFor([&] { return plain.geometry().bottom() < 600; })) << plain.geometry().y();
        EXPECT_EQ(overlay.left->geometry(), left);
        EXPECT_EQ(overlay.right->geometry(), right);
    }
    // The free area whole again for the tests after this one.
    EXPECT_TRUE(waitFor([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen->availableGeometry() == screen->geometry();
    }));
}

// Another window of this process focused as the overlay opens: Escape and Return are the
// overlay's, never that window's (whose own keys would close it or act in it).
TEST(X11OverlayTwoDisplays, KeysGoToTheOverlayWhateverWindowOfOursIsFocused)
{
    const TwoMonitors monitors;
    if (!twoMonitors())
        GTEST_SKIP() << "no RandR 1.5 monitors here";
    struct KeyCounter final : QWidget {
        int keys = 0;
        int shortcuts = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } other;
    other.setWindowTitle(QStringLiteral("another-window-of-ours"));
    other.setGeometry(700, 100, 300, 200);
    for (const QKeySequence& sequence : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return) })
        QObject::connect(
            new QShortcut(sequence, &other), &QShortcut::activated, &other, [&other] { ++other.shortcuts; });
    other.show();
    ASSERT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("another-window-of-ours")) != 0; }));
    ASSERT_TRUE(activate(windowTitled(QStringLiteral("another-window-of-ours"))));
    for (const QString& keys : { QStringLiteral("Return"), QStringLiteral("Escape") }) {
        OpenOverlay overlay;
        ASSERT_TRUE(overlay.ready());
        if (keys == QStringLiteral("Return")) {
            dragBy({ 100, 100 }, { 200, 200 });
            ASSERT_TRUE(waitFor([&] { return overlay.left->reviewTarget().has_value(); }));
        }
        // The toolkit's focus back on that window, as a window manager's late answer leaves it.
        other.activateWindow();
        ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }));
        key(keys);
        ASSERT_TRUE(waitFor([&] { return overlay.outcome.has_value(); })) << keys.toStdString();
        EXPECT_EQ(overlay.outcome->has_value(), keys == QStringLiteral("Return"));
        EXPECT_FALSE(overlay.controller.isGrabbing());
        EXPECT_EQ(other.keys, 0) << keys.toStdString();
        EXPECT_EQ(other.shortcuts, 0) << keys.toStdString();
    }
}
