/*
 * Runs the capture overlay over a painted picture of the primary screen and checks what comes
 * back. The Overlay helper builds a controller with prepared answers for the keyboard grab, starts
 * it, and records the outcome, the failure text and the signals in its own fields. Tests feed
 * pointer and key input mainly through the view, which goes from targeting to review, and read the
 * outcome once a key, a click or a timeout has ended the overlay. The list of views is empty after
 * that end, so panels and state have to be inspected before it.
 */
#include "app/annotation/AnnotationCanvasView.h"
#include "app/capture/CaptureDimensionEditor.h"
#include "app/capture/CaptureOverlayController.h"
#include "app/capture/CaptureOverlayHintBarPanel.h"
#include "app/capture/CaptureOverlayTexts.h"
#include "app/capture/CaptureOverlayToolbarPanel.h"
#include "app/capture/CaptureOverlayView.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureKeyboardHeldText.h"
#include "core/capture/CaptureOverlayKeyPress.h"
#include "core/capture/ScreenCoordinateConverter.h"
#include "support/RenderLanguages.h"
#include "support/ScreenshotPath.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace quorvel;

namespace {

using PointerKind = CaptureOverlayPointerEvent::Kind;

// Stripes of known colours, so a pick or a crop can be checked against the frozen picture.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // Neighbouring stripes differ in hue by 37 degrees, wrapping at 360: the stripe at x = 40 has
    // hue 37, the one at x = 400 has 370 % 360 = 10.
    for (int x = 0; x < size.width(); x += 40)
        painter.fillRect(x, 0, 40, size.height(), QColor::fromHsv((x / 40 * 37) % 360, 160, 220));
    // Painted after the stripes so that it covers them. The block spans x 200 to 319 and y 150 to
    // 239, so a hover at (250, 200) lands inside it and must read #123456.
    painter.fillRect(200, 150, 120, 90, QColor(0x12, 0x34, 0x56));
    return image;
}

CaptureDisplaySnapshotSet frozenScreen()
{
    // The picture is as large as the screen geometry, so one image pixel stands for one Qt point
    // and tests can use the same numbers for pointer positions and captured pixels. The frame goes
    // through the converter because the core counts y upwards from the bottom, unlike Qt.
    QScreen* screen = QGuiApplication::primaryScreen();
    const ScreenCoordinateConverter converter
        = ScreenCoordinateConverter::forScreens({ QRectF(screen->geometry()) }, 0);
    CaptureDisplaySnapshot snapshot;
    snapshot.displayNumber = 1;
    snapshot.frame = converter.toCore(QRectF(screen->geometry()));
    snapshot.image = pattern(screen->geometry().size());
    snapshot.displayUUID = QStringLiteral("00000000-0000-0000-0000-000000000001");
    return { { snapshot } };
}

// One overlay over the offscreen screen and what it reported.
struct Overlay {
    // The outer optional is empty while the overlay is open; the inner one is empty when it ended
    // without a selection, by cancel or failure. Check both before calling selection(), which
    // dereferences both without asking.
    std::optional<std::optional<CaptureOverlaySelection>> outcome;
    std::optional<ScreenshotExportOptions> saved;
    int beeps = 0;
    std::unique_ptr<CaptureOverlayController> controller;

    std::optional<QString> failure;
    int escapes = 0;
    int grabs = 0;

    // The callbacks below capture this and write into the fields, so an Overlay has to stay where
    // it was built; a moved one would leave them writing to the old object. With grabbable false
    // each grab attempt fails, and the overlay waits until grabTimeoutMs is over.
    explicit Overlay(CaptureOverlayRequest request = {}, bool grabbable = true,
        CaptureDiagnostics* log = nullptr, int grabTimeoutMs = 60, CaptureKeyboardHolderQueries holder = {},
        int holderAskIntervalMs = 250, std::function<void()> onEscape = {})
    {
        controller = std::make_unique<CaptureOverlayController>(CaptureOverlayController::Environment {
            .loadExportOptions = {}, // all off
            .grabInput =
                [this, grabbable](QWindow*) {
                    ++grabs;
                    return grabbable;
                },
            .describeGrabRefusal = [](QWindow*) { return QStringLiteral("keyboard AlreadyGrabbed"); },
            .keyboardHolder = std::move(holder),
            .pointerPixels = {}, // the toolkit's positions
            .diagnostics = log,
            .grabTimeoutMs = grabTimeoutMs,
            .holderAskIntervalMs = holderAskIntervalMs,
        });
        QObject::connect(controller.get(), &CaptureOverlayController::menuEscapeRequested, controller.get(),
            [this, onEscape] {
                ++escapes;
                if (onEscape)
                    onEscape();
            });
        request.reportFailure = [this](const QString& reason) { failure = reason; };
        QObject::connect(controller.get(), &CaptureOverlayController::exportOptionsChanged, controller.get(),
            [this](const ScreenshotExportOptions& options) { saved = options; });
        QObject::connect(controller.get(), &CaptureOverlayController::beepRequested, controller.get(),
            [this] { ++beeps; });
        if (request.displaySnapshots.snapshots.isEmpty())
            request.displaySnapshots = frozenScreen();
        // Started last, after the signals are connected, so that a signal sent during the start is
        // recorded too.
        controller->beginOverlay(request,
            [this](std::optional<CaptureOverlaySelection> selection) { outcome = std::move(selection); });
    }
    // Valid only while the overlay is open: views() is empty after the finish, and constLast()
    // needs a list with at least one entry. drag() and press() go through here and share the
    // precondition.
    CaptureOverlayView& view() const { return *controller->views().constLast(); }
    void drag(QPointF from, QPointF to) const
    {
        // The first drag step is the midpoint: from (100, 100) to (400, 300) the view sees (250,
        // 200) on the way. The events are handed to the view directly, so no event loop has to run
        // for them to arrive.
        view().pointer(PointerKind::press, from);
        view().pointer(PointerKind::drag, (from + to) / 2);
        view().pointer(PointerKind::drag, to);
        view().pointer(PointerKind::release, to);
    }
    void press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        view().key({ key, text, modifiers });
    }
    const CaptureOverlaySelection& selection() const { return **outcome; }
};

} // namespace

TEST(CaptureOverlay, ADragThenReturnCopiesThatRegionOfTheDisplay)
{
    // The drag gives a region at (100, 100) of 300 by 200 pixels on display 1. Its release leads
    // to review, where the toolbar takes the place of the hint bar and Return means copy.
    Overlay overlay;
    overlay.drag({ 100, 100 }, { 400, 300 });
    EXPECT_EQ(overlay.view().state().phase(), CaptureOverlayPhase::review);
    EXPECT_TRUE(overlay.view().toolbar()->isVisible());
    EXPECT_FALSE(overlay.view().hintBar()->isVisible());
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    const CaptureOverlaySelection& selection = overlay.selection();
    EXPECT_EQ(selection.kind, CaptureOverlaySelection::Kind::region);
    EXPECT_EQ(selection.action, CaptureOverlayAction::copy);
    EXPECT_EQ(*selection.region,
        ScreenCaptureRegion::make(100, 100, 300, 200, 1, frozenScreen().snapshots[0].displayUUID));
    // Finished: the windows are gone and a second finish changes nothing.
    EXPECT_TRUE(overlay.controller->views().isEmpty());
    overlay.controller->finish(std::nullopt);
    EXPECT_TRUE(overlay.outcome && *overlay.outcome);
}

void waitForOutcome(const Overlay& overlay)
{
    // A refused grab ends the overlay while events are processed, so they have to be pumped here.
    // After 10 seconds the wait gives up without a sign, hence callers assert the outcome
    // themselves and a stuck overlay fails instead of hanging.
    QElapsedTimer clock;
    clock.start();
    while (!overlay.outcome && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST(CaptureOverlay, AGrabNeverHadClosesTheOverlayWithAFailure)
{
    // The views are up at first although the grab was refused; the overlay closes once the default
    // timeout of 60 ms is over. Without holder queries there is no program to name, so the reason
    // is the one for an empty argument, and no menu gets an Escape.
    Overlay overlay({}, false);
    EXPECT_FALSE(overlay.controller->views().isEmpty());
    waitForOutcome(overlay);
    ASSERT_TRUE(overlay.outcome);
    EXPECT_FALSE(*overlay.outcome);
    EXPECT_EQ(overlay.failure, CaptureKeyboardHeldText::reason({}));
    EXPECT_EQ(overlay.escapes, 0);
    EXPECT_TRUE(overlay.controller->views().isEmpty());
}

// Escape goes only to another program's menu open on top of the screen, checked right before
// each key; anything else holding the keyboard gets no key and is named in the failure.
TEST(CaptureOverlay, OnlyAnOpenMenuOnTopIsAskedToClose)
{
    // Only the difference between the ids matters: programOf names xterm for the focused window 5
    // and wish for anything else. The name in the failure thus shows whether the focused window or
    // the menu was blamed.
    constexpr quint64 focused = 5, menu = 9, submenu = 8;
    struct Case {
        const char* what;
        std::optional<quint64> onTop;
        // What is on top once a menu has had its Escape.
        std::map<quint64, std::optional<quint64>> afterEscape;
        int escapes; // -1: again and again, as long as it stays open
        QString program;
    };
    const Case cases[] = {
        { "no menu, a notification on top", std::nullopt, {}, 0, QStringLiteral("xterm") },
        { "a menu that stays open", menu, { { menu, menu } }, -1, QStringLiteral("wish") },
        { "a submenu, then its menu", submenu, { { submenu, menu }, { menu, std::nullopt } }, 2,
            QStringLiteral("xterm") },
        { "a menu that closes, leaving another holder", menu, { { menu, std::nullopt } }, 1,
            QStringLiteral("xterm") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared between the openMenu query and the Escape handler: the handler changes what the
        // query answers next, as a closing menu would. The shared pointers keep the state alive
        // for as long as a lambda holds them.
        auto onTop = std::make_shared<std::optional<quint64>>(c.onTop);
        auto asked = std::make_shared<QList<std::optional<quint64>>>();
        CaptureKeyboardHolderQueries holder {
            .openMenu = [onTop] { return *onTop; },
            .focusedWindow = []() -> std::optional<quint64> { return focused; },
            .programOf =
                [](quint64 window) {
                    return window == focused ? QStringLiteral("xterm") : QStringLiteral("wish");
                },
        };
        // An ask interval of 0 instead of the default 250 ms lets several Escapes fit into the
        // 1000 ms timeout. The handler notes the window on top before it changes it. In the
        // submenu case it notes 8, then 9, and onTop ends empty, so the count is 2 and the focused
        // program, xterm, is named.
        Overlay overlay({}, false, nullptr, 1000, holder, 0, [&c, onTop, asked] {
            asked->append(*onTop);
            if (onTop->has_value())
                *onTop = c.afterEscape.at(**onTop);
        });
        waitForOutcome(overlay);
        ASSERT_TRUE(overlay.outcome);
        // A menu that stays open is asked again until the timeout, so the number depends on
        // timing; two are enough to show the repetition.
        if (c.escapes < 0)
            EXPECT_GE(overlay.escapes, 2);
        else
            EXPECT_EQ(overlay.escapes, c.escapes);
        EXPECT_FALSE(asked->contains(std::nullopt)) << "an Escape with no menu open";
        EXPECT_EQ(overlay.failure, CaptureKeyboardHeldText::reason(c.program));
    }
}

// The capture log says what kept the grab, for how long, and what the user was told.
TEST(CaptureOverlay, ARefusedGrabLogsWhatKeptIt)
{
    QTemporaryDir folder;
    CaptureDiagnostics log(true, folder.filePath(QStringLiteral("diag.log")), QString());
    // The overlay is given a pointer to log, so log is declared first and destroyed after it.
    Overlay overlay({}, false, &log, 300);
    waitForOutcome(overlay);
    ASSERT_TRUE(overlay.outcome);
    log.flush();
    QFile file(folder.filePath(QStringLiteral("diag.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("overlay input grab refused: keyboard AlreadyGrabbed")))
        << lines.toStdString();
    // The words "refused for" set this summary apart from the first report checked above. Group 1
    // is the waiting time, group 2 the rest of the line after "told: ", since a dot stops at a
    // line break. Menus are asked 0 times because this overlay has no openMenu query.
    const QRegularExpression given(QStringLiteral(
        R"(overlay input grab refused for (\d+) ms, \d+ tries, menus asked 0 times: keyboard AlreadyGrabbed; told: (.*))"));
    const QRegularExpressionMatch match = given.match(lines);
    ASSERT_TRUE(match.hasMatch()) << lines.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 300);
    EXPECT_EQ(match.captured(2), CaptureKeyboardHeldText::reason({}));
}

// The keyboard grab is the process's: the overlay above letting it go would leave the one below
// (a region-recording selection under a capture) reachable by pointer only.
TEST(CaptureOverlay, AnOverlayFinishedOverAnotherGivesTheKeyboardBackToIt)
{
    Overlay below;
    ASSERT_TRUE(below.controller->isGrabbing());
    Overlay above;
    // Read after the upper overlay has opened, so that grabs made up to then do not count as the
    // handing back.
    const int grabsBefore = below.grabs;
    above.press(Qt::Key_Escape);
    ASSERT_TRUE(above.outcome);
    EXPECT_GT(below.grabs, grabsBefore);
    EXPECT_TRUE(below.controller->isGrabbing());
    EXPECT_FALSE(below.outcome);
    // Once the lower one finished too, nothing is grabbed again.
    below.press(Qt::Key_Escape);
    ASSERT_TRUE(below.outcome);
    // Both finished overlays still have living controllers. A third one that opens and closes must
    // not hand the keyboard to either, so their combined count has to stay the same.
    const int grabsAfter = below.grabs + above.grabs;
    Overlay later;
    later.press(Qt::Key_Escape);
    EXPECT_EQ(below.grabs + above.grabs, grabsAfter);
}

TEST(CaptureOverlay, EscapeCancelsAndFThenReturnTakesTheDisplayItRan)
{
    Overlay cancelled;
    cancelled.drag({ 100, 100 }, { 400, 300 });
    cancelled.press(Qt::Key_Escape, QStringLiteral("\x1b"));
    ASSERT_TRUE(cancelled.outcome);
    EXPECT_FALSE(*cancelled.outcome);

    Overlay full;
    // F selects the whole display and goes on to review, so a single Return finishes. The
    // displayID of 1 is the number frozenScreen() gave its snapshot.
    full.press(Qt::Key_F, QStringLiteral("f"));
    full.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(full.outcome && *full.outcome);
    EXPECT_EQ(full.selection().kind, CaptureOverlaySelection::Kind::fullScreen);
    EXPECT_EQ(full.selection().displayID, 1);

    // Nudged after F, the review is a region of the moved rectangle.
    Overlay nudged;
    nudged.press(Qt::Key_F, QStringLiteral("f"));
    // Shift with an arrow resizes instead of moving: Shift and Left take one pixel off the width,
    // so a screen 800 wide gives 799. The selection no longer equals the display, and its kind
    // becomes region.
    nudged.press(Qt::Key_Left, {}, Qt::ShiftModifier);
    nudged.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(nudged.outcome && *nudged.outcome);
    EXPECT_EQ(nudged.selection().kind, CaptureOverlaySelection::Kind::region);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(nudged.selection().region->width, screen.width() - 1);
}

TEST(CaptureOverlay, TheSizeFieldsResizeToExactPixelsAndRefuseBadText)
{
    Overlay overlay;
    overlay.drag({ 100, 100 }, { 400, 300 });
    CaptureDimensionEditor* editor = overlay.view().dimensionEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->widthField()->text(), QStringLiteral("300"));
    EXPECT_EQ(editor->heightField()->text(), QStringLiteral("200"));
    // The badge gives way to the editor.
    EXPECT_TRUE(overlay.view().frame().dimensionText.isEmpty());
    // Letters after digits, zero, a negative number and a number too large for an integer are
    // refused with one beep each, which makes 4. A leading blank is no fault: " 360" further down
    // is read as 360.
    for (const char* bad : { "12px", "0", "-5", "123456789012345678901234567890" }) {
        editor->widthField()->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(editor->applySize()) << bad;
    }
    EXPECT_EQ(overlay.beeps, 4);
    editor->widthField()->setText(QStringLiteral("640"));
    editor->heightField()->setText(QStringLiteral(" 360"));
    EXPECT_TRUE(editor->applySize());
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    EXPECT_EQ(overlay.selection().region->width, 640);
    EXPECT_EQ(overlay.selection().region->height, 360);
}

TEST(CaptureOverlay, ReturnInASizeFieldAppliesTheSizeOnlyAndNeverFinishes)
{
    Overlay overlay;
    overlay.drag({ 100, 100 }, { 400, 300 });
    CaptureDimensionEditor* editor = overlay.view().dimensionEditor();
    QLineEdit* width = editor->widthField();
    width->setText(QStringLiteral("abc"));
    // The key goes to the field itself, as typing there would. If the field let Return through to
    // the overlay, the selection would be copied and the outcome set, which the checks below watch
    // for.
    QTest::keyClick(width, Qt::Key_Return);
    const int beeps = overlay.beeps;
    EXPECT_GE(beeps, 1);
    EXPECT_FALSE(overlay.outcome) << "a bad size finishes nothing";
    ASSERT_FALSE(overlay.controller->views().isEmpty());

    width->setText(QStringLiteral("640"));
    QTest::keyClick(width, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(overlay.outcome) << "the new selection is shown before anything is copied";
    EXPECT_EQ(overlay.beeps, beeps);
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    EXPECT_EQ(overlay.selection().region->width, 640);
    EXPECT_EQ(overlay.selection().region->height, 200);
}

TEST(CaptureOverlay, RFlipsTheSavedSwitchAndCPicksTheColourUnderThePointer)
{
    Overlay review;
    review.drag({ 100, 100 }, { 400, 300 });
    // The switches start off, so the first R turns rounded corners on. The change is reported
    // while the overlay is still open, without waiting for a finish.
    review.press(Qt::Key_R, QStringLiteral("r"));
    ASSERT_TRUE(review.saved);
    EXPECT_TRUE(review.saved->roundedCorners);
    EXPECT_TRUE(
        review.view().toolbar()->toggleButton(CaptureExportOptionToggle::roundedCorners)->isChecked());
    review.press(Qt::Key_C, QStringLiteral("c")); // in review C does nothing
    // Digits in review choose toolbar actions by position. There are seven of them, so 8 is
    // ignored, and 7 is Cancel, which ends without a selection.
    review.press(Qt::Key_8, QStringLiteral("8"));
    EXPECT_FALSE(review.outcome);
    review.press(Qt::Key_7, QStringLiteral("7"));
    ASSERT_TRUE(review.outcome);
    EXPECT_FALSE(*review.outcome);

    Overlay picking;
    picking.view().pointer(PointerKind::hover, { 250, 200 });
    EXPECT_EQ(picking.view().frame().pointerColor, QColor(0x12, 0x34, 0x56));
    picking.press(Qt::Key_C, QStringLiteral("c"));
    ASSERT_TRUE(picking.outcome && *picking.outcome);
    EXPECT_EQ(picking.selection().kind, CaptureOverlaySelection::Kind::pickedColor);
    EXPECT_EQ(picking.selection().colorHex, QStringLiteral("#123456"));
}

TEST(CaptureOverlay, AWindowIsPickedByClickOrTabAndInstantCaptureSkipsTheReview)
{
    CaptureOverlayWindowCandidate window;
    window.windowID = 77;
    // The window frame counts y from the bottom of the screen: its lower edge at Qt's y = 350
    // becomes screenHeight - 350, and a height of 200 puts its upper edge at Qt's y = 150.
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    window.frame = { 200, screenHeight - 350, 300, 200 }; // Qt's (200, 150) to (500, 350)
    CaptureOverlayRequest request;
    request.windowCandidates = { window };
    request.instantCapture = true;
    Overlay clicked(request);
    clicked.view().pointer(PointerKind::hover, { 300, 250 });
    EXPECT_EQ(clicked.view().frame().windowHighlights, (QList<QRectF> { QRectF(200, 150, 300, 200) }));
    // Press and release at the same point count as a click on the highlighted window. With
    // instantCapture set the release alone finishes, and no Return is needed.
    clicked.view().pointer(PointerKind::press, { 300, 250 });
    clicked.view().pointer(PointerKind::release, { 300, 250 });
    ASSERT_TRUE(clicked.outcome && *clicked.outcome);
    EXPECT_EQ(clicked.selection().kind, CaptureOverlaySelection::Kind::window);
    EXPECT_EQ(clicked.selection().window->windowID, 77u);

    request.instantCapture = false;
    Overlay tabbed(request);
    // Tab selects the candidate and Return only takes it into review, since instantCapture is now
    // off. It still needs an action there, and 2 is annotate.
    tabbed.press(Qt::Key_Tab, QStringLiteral("\t"));
    tabbed.press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(tabbed.view().state().phase(), CaptureOverlayPhase::review);
    EXPECT_TRUE(tabbed.view().toolbar()->toolButton(AnnotationTool::rectangle)->isHidden());
    EXPECT_TRUE(tabbed.view().frame().dimensionText.isEmpty());
    tabbed.press(Qt::Key_Left); // a window cannot be nudged
    EXPECT_EQ(tabbed.beeps, 1);
    tabbed.press(Qt::Key_2, QStringLiteral("2"));
    ASSERT_TRUE(tabbed.outcome && *tabbed.outcome);
    EXPECT_EQ(tabbed.selection().kind, CaptureOverlaySelection::Kind::window);
    EXPECT_EQ(tabbed.selection().action, CaptureOverlayAction::annotate);
}

TEST(CaptureOverlay, RefusalsBeepAndChangeNothing)
{
    Overlay overlay;
    overlay.press(Qt::Key_Return, QStringLiteral("\r")); // nothing selected
    overlay.press(Qt::Key_L, QStringLiteral("l")); // no last region
    overlay.press(Qt::Key_A, QStringLiteral("a")); // no review to annotate
    overlay.press(Qt::Key_Left); // no rectangle to nudge
    EXPECT_EQ(overlay.beeps, 4);
    EXPECT_FALSE(overlay.outcome);
    // A 1x1 click selects nothing.
    overlay.drag({ 100, 100 }, { 101, 101 });
    EXPECT_EQ(overlay.view().state().phase(), CaptureOverlayPhase::targeting);
    EXPECT_FALSE(overlay.outcome);
}

TEST(CaptureOverlay, ARecalledRegionCountsInTheEditor)
{
    CaptureOverlayRequest request;
    request.displaySnapshots = frozenScreen();
    const QString uuid = *request.displaySnapshots.snapshots[0].displayUUID;
    request.recentRegions = { ScreenCaptureRegion::make(10, 10, 100, 80, 1, uuid),
        ScreenCaptureRegion::make(50, 60, 200, 100, 1, uuid),
        ScreenCaptureRegion::make(5, 5, 300, 300, 1, uuid) };
    Overlay overlay(request);
    // The list is walked from its front: the first Ctrl+Left recalls entry 0, the second entry 1,
    // shown as 2/3 with width 200. Return then hands back that region unchanged, position
    // included.
    overlay.press(Qt::Key_Left, {}, Qt::ControlModifier);
    overlay.press(Qt::Key_Left, {}, Qt::ControlModifier);
    CaptureDimensionEditor* editor = overlay.view().dimensionEditor();
    EXPECT_EQ(editor->recallText(), QStringLiteral("Ctrl ←→ 2/3"));
    EXPECT_EQ(editor->widthField()->text(), QStringLiteral("200"));
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    EXPECT_EQ(*overlay.selection().region, request.recentRegions[1]);
}

TEST(CaptureOverlay, TheHintBarFollowsTheShapeAndTheLanguage)
{
    Overlay overlay;
    CaptureOverlayHintBarPanel* bar = overlay.view().hintBar();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->texts().first(), std::pair(QStringLiteral("Drag"), QStringLiteral("Region")));
    // setItems returns false when it is given the items already shown, so an unchanged state
    // reports no change.
    EXPECT_FALSE(bar->setItems(CaptureOverlayHintBar::items(overlay.view().state())));
    // O switches the shape for the next drag. The first label then says Ellipse, and the one at
    // index 6 offers the way back to Rectangle.
    overlay.press(Qt::Key_O, QStringLiteral("o"));
    EXPECT_EQ(bar->texts().first().second, QStringLiteral("Ellipse"));
    EXPECT_EQ(bar->texts().at(6).second, QStringLiteral("Rectangle"));

    const rendertest::LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
    Overlay translated;
    EXPECT_EQ(translated.view().hintBar()->texts().first().first, QStringLiteral("拖拽"));
    EXPECT_EQ(translated.view().hintBar()->texts().at(4).second, QStringLiteral("延时 3 秒"));
}

// The bar is shown when O rebuilds it: its new texts must size it at once, not at the next move.
TEST(CaptureOverlay, TheHintBarRebuiltByOKeepsItsTextsInSight)
{
    for (const auto& [language, code] : rendertest::languages) {
        SCOPED_TRACE(code);
        const rendertest::LanguageScope scope(language);
        Overlay overlay;
        overlay.view().pointer(PointerKind::hover, { 250, 200 });
        const CaptureOverlayHintBarPanel* bar = overlay.view().hintBar();
        const int before = bar->width();
        overlay.press(Qt::Key_O, QStringLiteral("o"));
        ASSERT_EQ(bar->texts().first().second, CaptureOverlayTexts::hintLabel(QStringLiteral("Ellipse")));
        // A second bar with the same items serves as the measure: the rebuilt bar must already
        // have the size the new one asks for. A width left over from the old labels would show up
        // here as a difference.
        CaptureOverlayHintBarPanel fresh;
        fresh.setItems(CaptureOverlayHintBar::items(overlay.view().state()));
        EXPECT_EQ(bar->size(), fresh.sizeHint());
        // Catches both bars having collapsed to the same tiny size, which the comparison above
        // would accept.
        EXPECT_GT(bar->width(), before / 2);
        for (const QLabel* label : bar->findChildren<QLabel*>()) {
            EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
            EXPECT_TRUE(bar->rect().contains(label->geometry())) << label->text().toStdString();
        }
        overlay.view().grab().save(screenshotPath(QStringLiteral("capture-overlay-after-o-") + code));
    }
}

TEST(CaptureOverlay, TheToolbarNamesEveryButtonAndDrawsEveryIcon)
{
    Overlay overlay;
    overlay.drag({ 100, 100 }, { 400, 300 });
    CaptureOverlayToolbarPanel* toolbar = overlay.view().toolbar();
    int buttons = 0;
    for (QWidget* item : toolbar->items()) {
        // Separators are not tool buttons, so the cast gives null for them. Swatches are left out
        // of the count and of the icon check as well.
        auto* button = qobject_cast<QToolButton*>(item);
        if (!button || button->objectName().startsWith(QStringLiteral("swatch-")))
            continue;
        ++buttons;
        EXPECT_FALSE(button->accessibleName().isEmpty());
        EXPECT_TRUE(button->toolTip().isEmpty()) << "the hover pill alone names it";
        // One pixel that is not fully transparent is enough. A missing icon gives an empty image,
        // the loops do not run and inked stays false, so that case fails too.
        const QImage icon = button->icon().pixmap(QSize(15, 15)).toImage();
        bool inked = false;
        for (int y = 0; y < icon.height() && !inked; ++y) {
            for (int x = 0; x < icon.width() && !inked; ++x)
                inked = qAlpha(icon.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(inked) << button->objectName().toStdString();
    }
    // 9 tools, 5 swatches, dashed, undo, a separator; 7 actions with a separator before Cancel; a
    // separator and the two switches.
    EXPECT_EQ(toolbar->items().size(), 28);
    // The 28 items less 5 swatches and 3 separators: 9 tools, dashed, undo, 7 actions and 2
    // switches make 20.
    EXPECT_EQ(buttons, 20);
    EXPECT_EQ(toolbar->colorButton(AnnotationColor::red)->accessibleName(), QStringLiteral("Red"));
    EXPECT_TRUE(toolbar->colorButton(AnnotationColor::red)->toolTip().isEmpty());
    EXPECT_EQ(toolbar->actionButton(CaptureOverlayAction::copy)->accessibleName(), QStringLiteral("Copy"));
    // Clicking Pin finishes the review with that action.
    toolbar->actionButton(CaptureOverlayAction::pin)->click();
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    EXPECT_EQ(overlay.selection().action, CaptureOverlayAction::pin);
}

namespace {

void mouse(QWidget* widget, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    // position is in the widget's own coordinates, and the global one is derived from it. buttons
    // is the state after the event, which is why a release passes NoButton. sendEvent delivers
    // before it returns, so an event on the stack is enough.
    QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void drawRectangle(QWidget* canvas)
{
    // The points count from the canvas corner. With the canvas at (100, 100) the stroke runs from
    // (120, 120) to (220, 190) on the overlay, and it leaves one element in the document.
    mouse(canvas, QEvent::MouseButtonPress, { 20, 20 }, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, { 60, 50 }, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, { 120, 90 }, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, { 120, 90 }, Qt::NoButton);
}

} // namespace

TEST(CaptureOverlay, ADrawingKeptAfterEscapeGoesIntoTheCapture)
{
    Overlay overlay;
    overlay.drag({ 100, 100 }, { 400, 300 });
    overlay.press(Qt::Key_A, QStringLiteral("a"));
    AnnotationCanvasView* canvas = overlay.view().annotationCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(overlay.view().annotationTakesInput());
    EXPECT_EQ(canvas->geometry(), QRect(100, 100, 300, 200));
    EXPECT_FALSE(overlay.view().dimensionEditor()->isVisible());
    drawRectangle(canvas);
    ASSERT_EQ(canvas->document().elements.size(), 1);
    // While drawing, overlay keys and presses elsewhere do nothing.
    const int beeps = overlay.beeps;
    // Outside a drawing, F would select the display and Return would finish; the press at (600,
    // 500) lies outside the selection. Together the three cause a single beep and no outcome.
    overlay.press(Qt::Key_F, QStringLiteral("f"));
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    overlay.view().pointer(PointerKind::press, { 600, 500 });
    EXPECT_EQ(overlay.beeps, beeps + 1);
    EXPECT_FALSE(overlay.outcome);
    // In review a digit chooses a toolbar action; while drawing it chooses a tool instead, here
    // the arrow.
    overlay.press(Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(canvas->tool(), AnnotationTool::arrow);
    // Escape only ends the drawing; the drawing stays for the finish.
    overlay.press(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(overlay.view().annotationTakesInput());
    EXPECT_FALSE(canvas->isVisible());
    // With the drawing ended, Return belongs to the overlay again and finishes it. The canvas was
    // hidden and not deleted, so its document is still there to go into the selection.
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    ASSERT_TRUE(overlay.selection().annotations);
    EXPECT_EQ(overlay.selection().annotations->elements.size(), 1);
}

TEST(CaptureOverlay, AnIdleDrawingGoesWithANewSelectionAndWindowsHaveNoDrawingTools)
{
    Overlay overlay;
    overlay.drag({ 100, 100 }, { 400, 300 });
    overlay.press(Qt::Key_A, QStringLiteral("a"));
    drawRectangle(overlay.view().annotationCanvas());
    overlay.press(Qt::Key_Escape, QStringLiteral("\x1b"));
    // The nudge changes the selection, and the drawing made for the old one is dropped with its
    // canvas, so the pointer becomes null. A capture after that carries no annotations.
    overlay.press(Qt::Key_Right);
    EXPECT_EQ(overlay.view().annotationCanvas(), nullptr);
    overlay.press(Qt::Key_F, QStringLiteral("f")); // full screen: the drawing segment hides
    EXPECT_TRUE(overlay.view().toolbar()->toolButton(AnnotationTool::rectangle)->isHidden());
    EXPECT_FALSE(overlay.view().toolbar()->actionButton(CaptureOverlayAction::copy)->isHidden());
    overlay.press(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(overlay.outcome && *overlay.outcome);
    EXPECT_FALSE(overlay.selection().annotations);
}

TEST(CaptureOverlay, ASelectionFillingTheDisplayKeepsTheToolbarClearOfTheSizeBar)
{
    for (const auto& [language, code] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        for (const bool byKey : { true, false }) {
            SCOPED_TRACE(std::string(code) + (byKey ? " F" : " dragged over all"));
            Overlay overlay;
            // QRect::bottomRight() is one less than the true corner: (799, 599) for a view of 800
            // by 600. The added point makes the drag end at (800, 600), so the selection takes in
            // the last column and row.
            const QRect display = overlay.view().rect();
            if (byKey)
                overlay.press(Qt::Key_F, QStringLiteral("f"));
            else
                overlay.drag(display.topLeft(), display.bottomRight() + QPoint(1, 1));
            const QWidget* toolbar = overlay.view().toolbar();
            const QWidget* sizeBar = overlay.view().dimensionEditor();
            ASSERT_TRUE(toolbar->isVisible());
            ASSERT_TRUE(sizeBar->isVisible());
            EXPECT_FALSE(toolbar->geometry().intersects(sizeBar->geometry()))
                << toolbar->geometry().y() << " " << sizeBar->geometry().y();
            EXPECT_TRUE(display.contains(toolbar->geometry()));
            EXPECT_TRUE(display.contains(sizeBar->geometry()));
            // Every button of the toolbar is drawn whole inside it.
            for (QWidget* item : static_cast<const CaptureOverlayToolbarPanel*>(toolbar)->items()) {
                // Hidden items take no part in the layout, so their geometry says nothing. After
                // F, for one, the drawing tools are hidden.
                if (!item->isHidden()) {
                    EXPECT_TRUE(toolbar->rect().contains(item->geometry()))
                        << item->objectName().toStdString();
                }
            }
            // The dragged case would write to the same path, so only the one made with F is saved.
            if (byKey)
                overlay.view().grab().save(
                    screenshotPath(QStringLiteral("capture-overlay-full-display-") + code));
        }
    }
}

TEST(CaptureOverlay, ScreenshotsOfTargetingAndReview)
{
    for (const auto& [language, code] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        Overlay targeting;
        targeting.view().pointer(PointerKind::hover, { 250, 200 });
        targeting.view().grab().save(screenshotPath(QStringLiteral("capture-overlay-targeting-") + code));

        // A drag in progress: the pixel-size badge beside the draft.
        Overlay drafting;
        drafting.view().pointer(PointerKind::press, { 500, 300 });
        drafting.view().pointer(PointerKind::drag, { 640, 420 });
        drafting.view().pointer(PointerKind::drag, { 760, 520 });
        // 760 - 500 = 260 and 520 - 300 = 220. No release is sent, so the draft is still open when
        // the picture is taken.
        EXPECT_EQ(drafting.view().frame().dimensionText, QStringLiteral("260×220"));
        drafting.view().grab().save(screenshotPath(QStringLiteral("capture-overlay-drafting-") + code));

        CaptureOverlayRequest request;
        request.displaySnapshots = frozenScreen();
        const QString uuid = *request.displaySnapshots.snapshots[0].displayUUID;
        request.recentRegions = { ScreenCaptureRegion::make(10, 10, 100, 80, 1, uuid),
            ScreenCaptureRegion::make(120, 160, 300, 200, 1, uuid) };
        Overlay review(request);
        review.press(Qt::Key_Left, {}, Qt::ControlModifier);
        review.press(Qt::Key_Left, {}, Qt::ControlModifier);
        QToolButton* pin = review.view().toolbar()->actionButton(CaptureOverlayAction::pin);
        // Sent to the button by hand, because no real pointer enters it here. It brings up the
        // hover hint, so the picture shows that too.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(pin, &enter);
        EXPECT_EQ(review.view().hoverHintText(), CaptureOverlayTexts::actionLabel(CaptureOverlayAction::pin));
        review.view().grab().save(screenshotPath(QStringLiteral("capture-overlay-review-") + code));
    }
}
