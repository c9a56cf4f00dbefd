/*
 * Drives a capture from request to finished PNG, with fakes in place of the screen freeze, the
 * overlay, the window pictures and the countdown. A test fills `script` with the user's answers
 * and adjusts `context` and `c`; then `capture()` starts a selection, waits in an event loop for
 * its end and renders what was chosen. The fakes write into lists and counters of the fixture, so
 * `shown`, `countdowns` and `freezes` add up over all runs of one test. Colours and sizes tell
 * where a picture came from: display 1 is red with one pixel per unit, display 2 is blue with two.
 */
#include "core/execution/ScreenCaptureTool.h"
#include "ThrownRegistryError.h"
#include "core/capture/CaptureCountdown.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/WindowImageProviderError.h"
#include "core/execution/ActionRegistryError.h"

#include <QColor>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace quorvel;

namespace {

// Beside any thrownBy of another file of the same unity batch, not hidden by it.
using fakes::thrownBy;

using Selection = CaptureOverlaySelection;
using Action = CaptureOverlayAction;

// Never answers: the user is still choosing. Says when it is closed.
class OpenOverlay final : public CaptureOverlayPresenting {
public:
    // The flag is held by reference and written in the destructor, so it must outlive the overlay.
    explicit OpenOverlay(bool& closed)
        : m_closed(closed)
    {
    }
    ~OpenOverlay() override { m_closed = true; }
    // The completion is dropped uncalled, so the selection stays open until something else ends
    // it.
    void beginOverlay(const CaptureOverlayRequest&, Completion) override { }

private:
    bool& m_closed;
};

// Answers each run with the next scripted selection at once; nothing left means cancel.
class ScriptedOverlay final : public CaptureOverlayPresenting {
public:
    // Both lists belong to the fixture. Each run gets a new overlay, and a selection that reopens
    // goes on with the next answer in the same script.
    ScriptedOverlay(std::deque<std::optional<Selection>>& script, QList<CaptureOverlayRequest>& shown)
        : m_script(script)
        , m_shown(shown)
    {
    }
    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override
    {
        // Recorded before the answer is given, so a cancelled run is counted as shown too.
        m_shown.append(request);
        std::optional<Selection> next;
        if (!m_script.empty()) {
            next = m_script.front();
            m_script.pop_front();
        }
        // The answer arrives before beginOverlay() returns. No member is used after this call, so
        // the receiver may drop the overlay from inside it.
        completion(next);
    }

private:
    std::deque<std::optional<Selection>>& m_script;
    QList<CaptureOverlayRequest>& m_shown;
};

// Runs out, or is cancelled, on the next turn of the event loop; or is held until stopped.
class ScriptedCountdown final : public CaptureCountdown {
public:
    void start(int seconds) override
    {
        // Noted even when held, so a test can check the seconds without letting the countdown end.
        started.append(seconds);
        if (held)
            return;
        // The zero timer lets start() return before `ended` is emitted. `runsOut` is copied here,
        // so changing it later affects the next countdown and not this one.
        QTimer::singleShot(0, this, [this, ranOut = runsOut] { emit ended(ranOut); });
    }
    // Counts the call and nothing more: an `ended` already queued still goes out, and the
    // selection has to ignore it.
    void stop() override { ++stops; }

    QList<int> started;
    bool runsOut = true;
    bool held = false;
    int stops = 0;
};

// The application's side: the overlay of each run (none while unset), the export effects and
// the countdown.
class ScriptedContext final : public ScreenCaptureContext {
public:
    // An unset factory yields null, which stands for an application that cannot show an overlay.
    std::unique_ptr<CaptureOverlayPresenting> makeOverlay() override { return overlay ? overlay() : nullptr; }
    ScreenshotExportOptions exportOptions() const override { return effects; }
    // One clock serves every run of a test and stays owned by the context.
    CaptureCountdown* countdown() override { return &clock; }
    std::optional<qint64> workDisplayNumber() const override { return workDisplay; }

    std::optional<qint64> workDisplay;
    std::function<std::unique_ptr<CaptureOverlayPresenting>()> overlay;
    // No effects by default, so picture sizes in the other tests follow from region and scale
    // alone.
    ScreenshotExportOptions effects = ScreenshotExportOptions::none();
    ScriptedCountdown clock;
};

// RGB32 has no transparency, so a transparent pixel in a result can't have come from a frozen
// display.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Display 1 (main) is red at scale 1; display 2 to its right is blue at scale 2.
CaptureDisplaySnapshotSet twoDisplays()
{
    // Frames are in desktop units and images in pixels: 160 pixels over 80 units make scale 2. The
    // displays meet at x = 100. The second is 40 high against 50, which leaves a strip above it
    // that neither display covers.
    return { { { 1, { 0, 0, 100, 50 }, solid({ 100, 50 }, Qt::red), QStringLiteral("ONE"), 11u },
        { 2, { 100, 0, 80, 40 }, solid({ 160, 80 }, Qt::blue), QStringLiteral("TWO"), 22u } } };
}

// Missing image data decodes to a null image of size 0 × 0, so a size check fails cleanly instead
// of reading an empty optional.
QImage picture(const CapturedScreenshot& shot)
{
    return QImage::fromData(shot.imageData.value_or(QByteArray()), "PNG");
}

class ScreenCaptureToolTest : public ::testing::Test {
protected:
    ScreenCaptureToolTest()
        : diagnostics(true, logFolder.filePath(QStringLiteral("log")), QString())
    {
        // Counting here shows how often a run froze the screen, which tells a reopened overlay
        // from one that reused the old freeze.
        c.captureSnapshots = [this] {
            ++freezes;
            return twoDisplays();
        };
        // Builds a fresh overlay per run but reads the fixture's script, so refilling `script` is
        // enough to prepare the next run.
        context->overlay = [this] { return std::make_unique<ScriptedOverlay>(script, shown); };
        c.diagnostics = &diagnostics;
    }

    // Runs the selection to its end by its signals and makes the picture from it: nothing for a
    // cancel, the failure thrown.
    std::optional<CapturedScreenshot> capture(const ScreenCaptureRequest& request)
    {
        // Built anew for each call, so changes a test makes to `c` beforehand take effect here.
        const ScreenCaptureTool tool(c, context);
        // The tool that creates the selection is a temporary, gone after this statement; the
        // selection has to run to its end without it.
        const std::unique_ptr<ScreenCaptureSelection> selection
            = ScreenCaptureTool(c, context).select(request);
        std::optional<ScreenCaptureSelected> chosen;
        std::optional<ActionFailure> failure;
        bool cancelled = false;
        QEventLoop loop;
        // Using the loop as receiver ties the connections to it: they end with the loop, before
        // the locals that the handlers refer to.
        QObject::connect(selection.get(), &ScreenCaptureSelection::selected, &loop,
            [&](const ScreenCaptureSelected& selected) {
                chosen = selected;
                loop.quit();
            });
        QObject::connect(
            selection.get(), &ScreenCaptureSelection::failed, &loop, [&](const ActionFailure& failed) {
                // Kept and thrown after the loop, because an exception must not travel through
                // Qt's signal delivery.
                failure = failed;
                loop.quit();
            });
        QObject::connect(selection.get(), &ScreenCaptureSelection::cancelled, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
        // Keeps a selection that never reports from hanging the test run. The timer belongs to the
        // loop and goes with it when the run ends sooner.
        QTimer::singleShot(10000, &loop, [&] {
            ADD_FAILURE() << "the selection never ended";
            loop.quit();
        });
        selection->start();
        // A quit() made before exec() has no effect, so the wait relies on the end signal being
        // delivered from the running loop.
        loop.exec();
        if (failure)
            std::rethrow_exception(failure->exception());
        // Reached with nothing chosen after a cancel, and also after the timeout, which has
        // already recorded its failure.
        if (!chosen)
            return std::nullopt;
        return tool.render(*chosen);
    }

    std::optional<CapturedScreenshot> region(Action defaultAction = Action::copy)
    {
        return capture({ ScreenCaptureTarget::region, {}, defaultAction, std::nullopt });
    }

    // Declaration order matters from here on: the log path is read while `diagnostics` is built,
    // and reverse destruction closes the log before its folder is removed.
    QTemporaryDir logFolder;
    CaptureDiagnostics diagnostics;
    ScreenCaptureTool::Collaborators c;
    const std::shared_ptr<ScriptedContext> context = std::make_shared<ScriptedContext>();
    // Refers into the context's clock, so it has to be declared after `context`.
    QList<int>& countdowns = context->clock.started;
    std::deque<std::optional<Selection>> script;
    QList<CaptureOverlayRequest> shown;
    int freezes = 0;
};

// With a display number, x and y are measured within that display; regions made without one use
// desktop coordinates.
ScreenCaptureRegion onDisplay(qint64 x, qint64 y, qint64 w, qint64 h, qint64 display)
{
    return ScreenCaptureRegion::make(x, y, w, h, display);
}

TEST_F(ScreenCaptureToolTest, CropsTheChosenRegionFromTheFrozenDisplay)
{
    // 20 × 10 units on the display of scale 2 give 40 × 20 pixels, and blue proves that x = 10 was
    // counted from display 2 and not from the desktop's left edge.
    script.push_back(Selection::regionSelection(onDisplay(10, 5, 20, 10, 2), {}, Action::copy));
    const std::optional<CapturedScreenshot> shot = region();
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(picture(*shot).size(), QSize(40, 20));
    EXPECT_EQ(picture(*shot).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shot->result.region->displayUUID, QStringLiteral("TWO"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].displaySnapshots.snapshots.size(), 2);
    // The log is read back from disk, so pending lines must be written out first.
    diagnostics.flush();
    QFile log(logFolder.filePath(QStringLiteral("log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        log.readAll().trimmed().endsWith("overlay presenting, frozenCandidates=nil (live enumeration)"));
}

TEST_F(ScreenCaptureToolTest, ADelayReopensOnANewFreezeAndACancelledCountdownEndsIt)
{
    // A delay of 0 reopens the overlay without starting the countdown. The second freeze is what
    // lets the user catch a screen that has changed since the first.
    script
        = { Selection::delayed(0), Selection::regionSelection(onDisplay(0, 0, 5, 5, 1), {}, Action::copy) };
    EXPECT_TRUE(region().has_value());
    EXPECT_EQ(freezes, 2);
    EXPECT_TRUE(countdowns.isEmpty());

    script
        = { Selection::delayed(2), Selection::regionSelection(onDisplay(0, 0, 5, 5, 1), {}, Action::copy) };
    context->clock.runsOut = false;
    EXPECT_FALSE(region().has_value());
    // `countdowns` is never cleared, so each later check lists the earlier runs as well.
    EXPECT_EQ(countdowns, QList<int> { 2 });

    // The delayed target counts down before any overlay; cancelled, none is shown.
    shown.clear();
    // The region answer of the run before is still in the script, so an overlay opened by mistake
    // would return a picture here. The delayed target brings its own 3 seconds.
    EXPECT_FALSE(capture({ ScreenCaptureTarget::delayed, {}, Action::copy, std::nullopt }).has_value());
    EXPECT_EQ(countdowns, (QList<int> { 2, 3 }));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ScreenCaptureToolTest, ACancelStopsTheCountdownOrClosesTheOverlayAndReportsNothing)
{
    // Held, the clock ends only when the test emits `ended` itself, which makes late endings
    // possible to stage.
    context->clock.held = true;
    const ScreenCaptureRequest delayed { ScreenCaptureTarget::delayed, {}, Action::copy, std::nullopt };
    const std::unique_ptr<ScreenCaptureSelection> counting = ScreenCaptureTool(c, context).select(delayed);
    QSignalSpy cancelledWhileCounting(counting.get(), &ScreenCaptureSelection::cancelled);
    counting->start();
    ASSERT_EQ(countdowns, QList<int> { 3 });
    counting->cancel();
    EXPECT_EQ(context->clock.stops, 1);
    // A countdown that ends anyway, after the cancel or after its selection is gone, reaches no one.
    emit context->clock.ended(true);
    std::unique_ptr<ScreenCaptureSelection> dropped = ScreenCaptureTool(c, context).select(delayed);
    dropped->start();
    // Destroying a running selection has to stop the clock just as cancel() does, since the clock
    // outlives it.
    dropped.reset();
    EXPECT_EQ(context->clock.stops, 2);
    emit context->clock.ended(true);

    bool closed = false;
    context->overlay = [&closed] { return std::make_unique<OpenOverlay>(closed); };
    const std::unique_ptr<ScreenCaptureSelection> open = ScreenCaptureTool(c, context).select({});
    QSignalSpy selected(open.get(), &ScreenCaptureSelection::selected);
    QSignalSpy cancelled(open.get(), &ScreenCaptureSelection::cancelled);
    open->start();
    // The flag is set by the overlay's destructor, so false here and true after cancel() together
    // prove that an overlay was opened and then released.
    EXPECT_FALSE(closed);
    open->cancel();
    EXPECT_TRUE(closed);
    // Gives queued signals the chance to arrive before they are counted.
    QCoreApplication::processEvents();
    // `cancelled` reports the user's own cancel. Code that calls cancel() gets no signal back.
    EXPECT_EQ(selected.count() + cancelled.count() + cancelledWhileCounting.count(), 0);
}

TEST_F(ScreenCaptureToolTest, AppliesTheExportEffectsOnlyToCopyAndSave)
{
    context->effects = { false, true, ScreenshotExportOptions::Background::transparent };
    struct Case {
        Action action;
        QSize size;
    };
    // Display 1 has scale 1, so the bare region is 20 × 10 pixels. With the margin, 20 + 2 × 28 =
    // 76 and 10 + 2 × 28 = 66.
    const Case cases[] = {
        { Action::copy, { 76, 66 } }, // 20 × 10 plus the 28-pixel shadow margin on each side
        { Action::saveFile, { 76, 66 } },
        { Action::annotate, { 20, 10 } },
        { Action::pin, { 20, 10 } },
        { Action::recognizeText, { 20, 10 } },
        { Action::translate, { 20, 10 } },
    };
    for (const Case& k : cases) {
        script = { Selection::regionSelection(onDisplay(0, 0, 20, 10, 1), {}, k.action) };
        const std::optional<CapturedScreenshot> shot = region();
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(shot->result.action, k.action);
        EXPECT_EQ(picture(*shot).size(), k.size) << int(k.action);
        // The picture before the effects is kept for an editor, which frames its own output.
        const bool framed = k.size != QSize(20, 10);
        EXPECT_EQ(shot->plainImageData.has_value(), framed) << int(k.action);
        if (framed) {
            EXPECT_EQ(QImage::fromData(*shot->plainImageData, "PNG").size(), QSize(20, 10));
        }
    }
}

TEST_F(ScreenCaptureToolTest, FullScreenTakesTheReviewedDisplayAndWithoutOverlayTheMainOne)
{
    // The overlay's answer names display 2, so all of its 160 × 80 pixels are expected although
    // display 1 is the main one.
    script = { Selection::fullScreen(Action::copy, 2) };
    const std::optional<CapturedScreenshot> second = region();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(picture(*second).size(), QSize(160, 80));
    EXPECT_EQ(picture(*second).pixelColor(5, 5), QColor(Qt::blue));

    // The script is used up, so an overlay would answer with a cancel; a result proves that this
    // target opens none.
    const std::optional<CapturedScreenshot> main
        = capture({ ScreenCaptureTarget::fullScreen, {}, Action::copy, std::nullopt });
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(picture(*main).size(), QSize(100, 50));
    EXPECT_EQ(picture(*main).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_FALSE(main->result.region.has_value());

    // The user at work on the second display: that one is copied.
    context->workDisplay = 2;
    const std::optional<CapturedScreenshot> worked
        = capture({ ScreenCaptureTarget::fullScreen, {}, Action::copy, std::nullopt });
    ASSERT_TRUE(worked.has_value());
    EXPECT_EQ(picture(*worked).pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(ScreenCaptureToolTest, APickedColourCarriesNoImage)
{
    // The request asks for pin, yet a picked colour comes back as copy: there is no image to pin.
    script = { Selection::pickedColor(QStringLiteral("#0AABFF")) };
    const std::optional<CapturedScreenshot> shot = region(Action::pin);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->result.pickedColorHex, QStringLiteral("#0AABFF"));
    EXPECT_EQ(shot->result.action, Action::copy);
    EXPECT_FALSE(shot->imageData.has_value());
    EXPECT_FALSE(shot->result.region.has_value());
}

TEST_F(ScreenCaptureToolTest, AWindowUsesItsOwnPictureElseItsRectangleFromTheFrozenDisplays)
{
    // A global region on display 2: x from the desktop's left, y from its top.
    const CaptureOverlayWindowCandidate window { 7, {}, ScreenCaptureRegion::make(110, 10, 30, 20), 0,
        std::nullopt };
    // Green occurs on neither display, and 60 × 40 pixels match the 30 × 20 window at scale 2.
    std::optional<QImage> own = solid({ 60, 40 }, Qt::green);
    // Captures `own` by reference, so the reset further down makes the same provider answer that
    // it has no picture.
    c.windowImageProvider = [&own](quint32 id) {
        EXPECT_EQ(id, 7u);
        return own;
    };
    script = { Selection::windowSelection(window, Action::copy) };
    std::optional<CapturedScreenshot> shot = region();
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(picture(*shot).size(), QSize(60, 40));
    EXPECT_EQ(picture(*shot).pixelColor(30, 20), QColor(Qt::green));

    own.reset(); // no compositor: the frozen set, never a fresh freeze that could show the overlay
    script = { Selection::windowSelection(window, Action::pin) };
    shot = region();
    ASSERT_TRUE(shot.has_value());
    // The same size as before, now cut from display 2: 30 × 20 units at scale 2. Only the colour
    // tells the two sources apart.
    EXPECT_EQ(picture(*shot).size(), QSize(60, 40));
    EXPECT_EQ(picture(*shot).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shot->result.action, Action::pin);
    // One freeze for each of the two runs; the fallback added none.
    EXPECT_EQ(freezes, 2);
}

// A window past the screen's edge is captured as the screen showed it: its own picture, whole,
// is cut to the part that showed.
TEST_F(ScreenCaptureToolTest, AWindowPastTheScreensEdgeGivesThePartThatShowed)
{
    // The region is the part that showed, 30 units wide up to the edge at x = 100. The QRectF
    // gives that part as fractions of the whole window: its left half at full height.
    const CaptureOverlayWindowCandidate window { 7, {}, ScreenCaptureRegion::make(70, 10, 30, 40), 0,
        QRectF(0, 0, 0.5, 1) };
    QImage own = solid({ 60, 40 }, Qt::green);
    // Yellow marks the half that lay off the screen, so a cut on the wrong side changes the colour
    // checked.
    for (int x = 30; x < 60; ++x) {
        for (int y = 0; y < 40; ++y)
            own.setPixelColor(x, y, Qt::yellow);
    }
    c.windowImageProvider = [&own](quint32) { return std::optional<QImage>(own); };
    script = { Selection::windowSelection(window, Action::copy) };
    std::optional<CapturedScreenshot> shot = region();
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(picture(*shot).size(), QSize(30, 40));
    // Column 29 is the last one kept of 60 × 0.5 = 30.
    EXPECT_EQ(picture(*shot).pixelColor(29, 20), QColor(Qt::green));

    // Without a picture of its own, the shown part is cropped from the frozen display.
    c.windowImageProvider = [](quint32) { return std::optional<QImage>(); };
    script = { Selection::windowSelection(window, Action::copy) };
    shot = region();
    ASSERT_TRUE(shot.has_value());
    // The region already describes the shown part, so the fraction must not be applied to it
    // again; that would leave 15 columns.
    EXPECT_EQ(picture(*shot).size(), QSize(30, 40));
    EXPECT_EQ(picture(*shot).pixelColor(0, 0), QColor(Qt::red));
}

// A window across both displays, without a picture of its own, is every part they froze of it
// in one picture at the finer scale; what neither showed is left transparent.
TEST_F(ScreenCaptureToolTest, AWindowAcrossTwoDisplaysGivesEveryPartTheyShowed)
{
    c.windowImageProvider = [](quint32) { return std::optional<QImage>(); };
    script = { Selection::windowSelection(
        { 7, {}, ScreenCaptureRegion::make(90, 0, 20, 50), 0, std::nullopt }, Action::copy) };
    const std::optional<CapturedScreenshot> shot = region();
    ASSERT_TRUE(shot.has_value());
    const QImage image = picture(*shot);
    // 20 × 50 units at scale 2. Columns 0 to 19 come from display 1, enlarged twofold, and 20 to
    // 39 from display 2, which is 10 units shorter and so leaves the top 20 rows of its half
    // empty.
    ASSERT_EQ(image.size(), QSize(40, 100));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(5, 95), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(35, 95), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(30, 5).alpha(), 0); // above the lower second display
    // The result keeps the whole rectangle, including the part that no display showed.
    EXPECT_EQ(shot->result.region, ScreenCaptureRegion::make(90, 0, 20, 50));
}

TEST_F(ScreenCaptureToolTest, ReportsFailuresWithTheirCauses)
{
    const CaptureOverlayWindowCandidate window { 7, {}, ScreenCaptureRegion::make(0, 0, 30, 20), 0,
        std::nullopt };
    // A provider that throws is a failure of its own: it does not lead to the fallback that an
    // empty answer does.
    c.windowImageProvider = [](quint32) -> std::optional<QImage> {
        throw WindowImageProviderError(WindowImageProviderError::Case::timedOut);
    };
    script = { Selection::windowSelection(window, Action::copy) };
    ActionRegistryError error = thrownBy([&] { (void)region(); });
    EXPECT_EQ(error.payload(),
        ScreenCaptureTool::screenReadFailedPrefix
            + QStringLiteral("The X server did not finish the screenshot in time."));

    // A window whose rectangle lies on no display now says so, not that no region is remembered.
    c.windowImageProvider = [](quint32) { return std::optional<QImage>(); };
    // The desktop ends at x = 180, so nothing of a window at 500 can be cropped.
    script = { Selection::windowSelection(
        { 7, {}, ScreenCaptureRegion::make(500, 0, 30, 20), 0, std::nullopt }, Action::copy) };
    EXPECT_EQ(thrownBy([&] { (void)region(); }).payload(),
        ScreenCaptureTool::screenReadFailedPrefix
            + QStringLiteral("The selected window is no longer available for capture."));

    // A region across both displays cannot be placed on one.
    script = { Selection::regionSelection(ScreenCaptureRegion::make(90, 0, 20, 10), {}, Action::copy) };
    // It spans x 90 to 110 across the border at 100. A window there is composed from both
    // displays, but a chosen region must lie on one.
    EXPECT_EQ(thrownBy([&] { (void)region(); }).errorCase(),
        ActionRegistryError::Case::screenCaptureRegionUnavailable);

    c.captureSnapshots = []() -> CaptureDisplaySnapshotSet {
        throw CaptureDisplaySnapshotError(CaptureDisplaySnapshotError::Case::noScreens);
    };
    error = thrownBy([&] { (void)region(); });
    EXPECT_EQ(error.payload(), QStringLiteral("No display is available for screen capture."));

    // Freezing works again from here on, so the missing overlay alone causes the failure.
    context->overlay = nullptr;
    c.captureSnapshots = [] { return twoDisplays(); };
    EXPECT_EQ(
        thrownBy([&] { (void)region(); }).errorCase(), ActionRegistryError::Case::screenCaptureUnavailable);

    // The request brings a region of its own, and the refused access still stops it.
    c.screenAccessGranted = [] { return false; };
    error = thrownBy([&] {
        (void)capture({ ScreenCaptureTarget::region, {}, Action::copy, onDisplay(0, 0, 5, 5, 1) });
    });
    // The text depends on the app language, so English is asked for explicitly.
    EXPECT_EQ(error.description(ResolvedAppLanguage::english)
                  .contains(QStringLiteral("Screenshots need a readable screen")),
        true);
}

} // namespace
