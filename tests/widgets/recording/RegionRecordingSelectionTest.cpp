/*
 * Drives region selection for a screen recording through the composed application, with the
 * capture overlay replaced by one the test answers for. A press runs the recording command through
 * the router, the wiring gets an overlay from the factory, and that overlay files its request and
 * its completion in a record shared with the test. Answering calls the stored completion, and the
 * tests then read the selecting state, the panel's status line and the confirm panel. A press has
 * to come before an answer, because an overlay must have begun to leave a completion to call.
 */
#include "app/capture/CaptureWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingWiring.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/windows/PanelWindow.h"
#include "support/ComposedApplication.h"
#include "support/EventWait.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// What the overlays made for the recording saw, and the completion of the last one still open.
struct OverlayRuns {
    // Requests are appended and not cleared, so the size tells how many overlays have begun in the
    // test so far.
    QList<CaptureOverlayRequest> requests;
    CaptureOverlayPresenting::Completion completion;
    int released = 0;
};

// Draws nothing and returns at once from `beginOverlay`, so the selection stays open until the
// test calls the stored completion.
class RecordingOverlay final : public CaptureOverlayPresenting {
public:
    explicit RecordingOverlay(std::shared_ptr<OverlayRuns> runs)
        : m_runs(std::move(runs))
    {
    }
    ~RecordingOverlay() override { ++m_runs->released; }
    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override
    {
        m_runs->requests.append(request);
        m_runs->completion = std::move(completion);
    }

private:
    // Shared, because the application decides when the overlay is destroyed and the destructor
    // still counts in this record.
    std::shared_ptr<OverlayRuns> m_runs;
};

// The composed application, headless, its overlay replaced by one the test answers for.
struct RegionRecording : ComposedApplication {
    std::shared_ptr<OverlayRuns> runs = std::make_shared<OverlayRuns>();

    RegionRecording()
    {
        // The lambda copies the pointer instead of capturing `this`. Members of this struct are
        // destroyed before the base that holds the environment, so the copies in the factory and
        // in the overlays keep the record alive until the application is gone.
        environment->capture().setOverlayFactory(
            [runs = runs] { return std::make_unique<RecordingOverlay>(runs); });
    }

    RecordingWiring& recording() { return environment->recording(); }
    void press() { environment->services().router().run(QStringLiteral("startRegionScreenRecording")); }
    QString status() { return environment->services().panel().statusMessage(); }
    // The open overlay answers; its object is let go once the answer has returned.
    void answer(std::optional<CaptureOverlaySelection> selection)
    {
        // Moved out and cleared before the call: if the completion led to a new overlay, that one
        // could store its own completion without replacing the callable that is still running.
        CaptureOverlayPresenting::Completion completion = std::move(runs->completion);
        runs->completion = nullptr;
        completion(std::move(selection));
    }
    RecordingConfirmPanel* confirm() { return recording().confirmPanel(); }
};

// Placed at (100, 120) and 300 by 200 in size. The last argument is 1, where the case for a region
// on no display passes 9.
const ScreenCaptureRegion dragged = ScreenCaptureRegion::make(100, 120, 300, 200, 1);

// Only `region` varies between callers; without one the candidate leads to the "no display"
// message, although its own rectangle is still 300 by 200.
CaptureOverlayWindowCandidate windowOn(std::optional<ScreenCaptureRegion> region)
{
    return CaptureOverlayWindowCandidate { 7, ScreenSelectionRect { 0, 0, 300, 200 }, region, 0,
        std::nullopt };
}

} // namespace

TEST(RegionRecordingSelection, OpensTheOverlayForARectangleThatFinishesOnRelease)
{
    RegionRecording f;
    // Gives the application one earlier capture, so there is a last region for the request to
    // carry. It also gives the check for empty `recentRegions` something that could have been
    // listed.
    f.environment->capture().recentScreenCaptureStore().record(
        { dragged, CaptureOverlayAction::copy, std::nullopt }, QByteArray("png"));
    f.press();
    ASSERT_EQ(f.runs->requests.size(), 1);
    EXPECT_TRUE(f.recording().isSelectingRegion());
    const CaptureOverlayRequest& request = f.runs->requests.first();
    EXPECT_EQ(request.options, ScreenCaptureSelectionOptions::rectangle());
    EXPECT_TRUE(request.instantCapture);
    EXPECT_EQ(request.defaultAction, CaptureOverlayAction::copy);
    EXPECT_EQ(request.lastRegion, dragged);
    EXPECT_TRUE(request.recentRegions.isEmpty());
    // Nothing shows the confirm panel before a region is chosen.
    EXPECT_EQ(f.confirm(), nullptr);

    f.answer(std::nullopt);
    EXPECT_FALSE(f.recording().isSelectingRegion());
    // Waited for rather than checked at once, since the overlay is let go after its completion has
    // returned and that can take a turn of the event loop.
    ASSERT_TRUE(processEventsUntil([&] { return f.runs->released == 1; }));
}

TEST(RegionRecordingSelection, WhatTheOverlayGivesLeadsToTheConfirmPanelOrToTheStatusLine)
{
    const QString cancelled = QStringLiteral("Region recording cancelled.");
    const QString noDisplay = QStringLiteral("Recording failed: no display found for the selected region.");
    const struct {
        const char* name;
        std::optional<CaptureOverlaySelection> selection;
        QString failure;
        QString status; // empty: the confirm panel shows instead
    } cases[] = {
        { "escape", std::nullopt, {}, cancelled },
        { "a picked colour", CaptureOverlaySelection::pickedColor(QStringLiteral("#FFFFFF")), {}, cancelled },
        { "a window without a region", CaptureOverlaySelection::windowSelection(windowOn(std::nullopt), {}),
            {}, noDisplay },
        { "a region on no display",
            CaptureOverlaySelection::regionSelection(ScreenCaptureRegion::make(0, 0, 10, 10, 9), {}, {}), {},
            noDisplay },
        { "a grab refused", std::nullopt, QStringLiteral("Another application holds the keyboard."),
            QStringLiteral("Recording failed. Another application holds the keyboard.") },
        { "a dragged region", CaptureOverlaySelection::regionSelection(dragged, {}, {}), {}, {} },
        { "a window", CaptureOverlaySelection::windowSelection(windowOn(dragged), {}), {}, {} },
        { "the full screen", CaptureOverlaySelection::fullScreen({}, 1), {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each case, so a status line or confirm panel left by one case
        // cannot satisfy the next.
        RegionRecording f;
        f.press();
        ASSERT_EQ(f.runs->requests.size(), 1);
        // Reported before the answer, while the overlay is still open. The answer that follows is
        // the same empty one as for "escape", so the expected status shows that the cancel message
        // does not replace the failure.
        if (!c.failure.isEmpty())
            f.runs->requests.first().reportFailure(c.failure);
        f.answer(c.selection);
        EXPECT_FALSE(f.recording().isSelectingRegion());
        if (!c.status.isEmpty()) {
            EXPECT_EQ(f.status(), c.status);
            EXPECT_EQ(f.confirm(), nullptr);
            continue;
        }
        // A failed assertion leaves the whole test, which keeps the next line from using a null
        // panel; the cases after it are then not run.
        ASSERT_NE(f.confirm(), nullptr);
        EXPECT_TRUE(f.confirm()->isVisible());
    }
}

TEST(RegionRecordingSelection, TheConfirmPanelSitsBelowTheDraggedRegion)
{
    RegionRecording f;
    f.press();
    f.answer(CaptureOverlaySelection::regionSelection(dragged, {}, {}));
    ASSERT_NE(f.confirm(), nullptr);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The region counts from its display's top left corner, so the screen's origin is added: on a
    // screen at (0, 0) the anchor is 300 by 200 at (100, 120). The expected position comes from
    // `placement` itself, so this checks the values handed to it and not its arithmetic.
    const QRect anchor(screen->geometry().topLeft() + QPoint(100, 120), QSize(300, 200));
    EXPECT_EQ(f.confirm()->pos(),
        RecordingConfirmPanel::placement(f.confirm()->size(), anchor, screen->availableGeometry()));
}

TEST(RegionRecordingSelection, ASecondPressClosesTheOpenOverlayAsACancel)
{
    RegionRecording f;
    f.press();
    f.press();
    EXPECT_EQ(f.runs->requests.size(), 1);
    // Checked without running the event loop: the second press lets the overlay go before it
    // returns. The test does not call the completion, so the cancel message comes from the press
    // alone.
    EXPECT_EQ(f.runs->released, 1);
    EXPECT_FALSE(f.recording().isSelectingRegion());
    EXPECT_EQ(f.status(), QStringLiteral("Region recording cancelled."));
    // A third press opens a new one.
    f.press();
    EXPECT_EQ(f.runs->requests.size(), 2);
}

TEST(RegionRecordingSelection, ADelayOpensAFreshOverlayWhenItsCountdownRunsOut)
{
    RegionRecording f;
    f.press();
    // A delay of 0 still leaves the new overlay to be waited for. The second request is the sign
    // that it opened, as the first stays in the list.
    f.answer(CaptureOverlaySelection::delayed(0));
    ASSERT_TRUE(processEventsUntil([&] { return f.runs->requests.size() == 2; }));
    EXPECT_TRUE(f.recording().isSelectingRegion());
}
