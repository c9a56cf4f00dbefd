/*
 * Drives the capture overlay's state machine with scripted pointer events and keys, and checks the
 * intent or action it returns and the phase it ends in. Pointer scripts run through a small
 * fixture that plays the view: it hands the state the window candidates and the selection under
 * review, then stores the rectangles that come back, so a later step builds on an earlier one. Key
 * tests call the state directly, and the order of calls inside a test matters because a highlight,
 * shape or phase carries over. The last test checks the hint bar items derived from such a state.
 */
#include "WindowCandidates.h"

#include "core/capture/CaptureOverlayHintBar.h"
#include "core/capture/CaptureOverlayState.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;
using Key = CaptureOverlayKey;
using KeyAction = CaptureOverlayKeyAction;
using Intent = CaptureOverlayPointerIntent;
using Transition = CaptureOverlayTransition;
using Phase = CaptureOverlayPhase;

namespace {

// The y axis grows upward here, so the bottom-right handle of a selection is at its largest x and
// smallest y.
const ScreenSelectionRect view { 0, 0, 800, 600 };

// The last argument is the stacking order, with 0 in front. Window 11 lies wholly inside 12, so a
// point such as (200, 200) hits both and the order decides, while (99, 99) hits 12 alone. Window
// 13 is 3 points wide, too narrow to be completed as a selection.
const QList<CaptureOverlayWindowCandidate> windows {
    window(11, { 100, 100, 300, 200 }, 0),
    window(12, { 50, 50, 600, 400 }, 1),
    window(13, { 0, 0, 3, 600 }, 2),
};

// One pointer event of a scripted gesture; the view passes its candidates and review selection.
struct Step {
    CaptureOverlayPointerEvent::Kind kind;
    ScreenSelectionPoint point;
    // The double-click tests set 2 on both the press and the release.
    int clicks = 1;
};

// Plays the view's part: it holds one state and the selection under review, which goes back to the
// state with each event.
class Overlay {
public:
    // With instant set, a finished selection performs its action at once instead of opening the
    // review.
    explicit Overlay(bool instant = false)
        : state(ScreenCaptureShape::rectangle, true, instant)
    {
    }

    // Runs the steps and returns every intent, applying selection updates like the view does.
    QList<Intent> run(const QList<Step>& steps)
    {
        QList<Intent> intents;
        for (const Step& step : steps) {
            CaptureOverlayPointerEvent event
                = CaptureOverlayPointerEvent::make(step.kind, step.point, std::nullopt, view, step.clicks);
            event.windowCandidates = windows;
            // Set before the state handles the event, so a drag sees the selection as the
            // preceding step left it.
            event.currentReviewSelection = reviewed;
            const Intent intent = state.handlePointer(event);
            // Taken over after the intent was produced. Without this the next drag of a move or
            // resize would be given the selection from before the gesture.
            if (intent.kind == Intent::Kind::updateMovedSelection
                || intent.kind == Intent::Kind::updateResizedSelection)
                reviewed = intent.rect;
            // A region is kept only when the state enters review. With an instant state the
            // transition is a perform, and nothing is stored.
            if (intent.kind == Intent::Kind::completeRegionSelection
                && intent.transition == Transition::enterReview())
                reviewed = intent.rect;
            // One intent per step, so at(n) in a test is the answer to step n.
            intents.append(intent);
        }
        return intents;
    }

    CaptureOverlayState state;
    // Empty until a region enters review; completing a window does not fill it.
    std::optional<ScreenSelectionRect> reviewed;
};

using K = CaptureOverlayPointerEvent::Kind;

} // namespace

// A press becomes a drag at 4 points of travel. From (200, 200) to (203, 200) is 3, so the release
// still picks the highlighted window; to (204, 200) is 4, so a region starts.
TEST(CaptureOverlayState, AClickSelectsTheWindowAndADragSelectsARegion)
{
    Overlay click;
    const QList<Intent> clicked
        = click.run({ { K::press, { 200, 200 } }, { K::drag, { 203, 200 } }, { K::release, { 203, 200 } } });
    // Windows 11 and 12 both contain the point; 11 is in front and wins.
    EXPECT_EQ(clicked.at(0), Intent::updateWindowHighlight(windows.at(0)));
    EXPECT_EQ(clicked.at(1), Intent::updateWindowHighlight(windows.at(0)));
    EXPECT_EQ(clicked.at(2), Intent::completeWindowSelection(windows.at(0), Transition::enterReview()));
    EXPECT_EQ(click.state.phase(), Phase::review);

    Overlay drag;
    const QList<Intent> dragged = drag.run({ { K::press, { 200, 200 } }, { K::drag, { 204, 200 } },
        { K::drag, { 300, 260 } }, { K::release, { 300, 260 } } });
    EXPECT_EQ(dragged.at(1),
        Intent::withRect(Intent::Kind::updateRegionDraft, std::nullopt)); // 4 x 0: not usable yet
    EXPECT_EQ(dragged.at(2),
        Intent::withRect(Intent::Kind::updateRegionDraft, ScreenSelectionRect { 200, 200, 100, 60 }));
    EXPECT_EQ(
        dragged.at(3), Intent::completeRegionSelection({ 200, 200, 100, 60 }, Transition::enterReview()));
    // The finished region is handed over in the intent, and the draft is gone once review starts.
    EXPECT_FALSE(drag.state.draftSelection());
}

// Each case gets a fresh overlay, and only the last intent and the final phase are compared.
TEST(CaptureOverlayState, PointerEdgeCases)
{
    struct Case {
        const char* name;
        bool instant;
        QList<Step> steps;
        Intent expectedLast;
        Phase expectedPhase;
    };
    // In the first case the press at (99, 99) hits window 12 alone and the release at (101, 101)
    // hits 11, which is in front. The short travel keeps it a click, but the two ends disagree on
    // the window, so nothing is selected. In the second, window 13 is reported with a stay
    // transition, as it is too narrow. The 3 by 50 region travels far enough for a drag, yet its
    // width never reaches 4.
    const Case cases[] = {
        { "press on A, release over B in front", false,
            { { K::press, { 99, 99 } }, { K::release, { 101, 101 } } }, Intent::of(Intent::Kind::none),
            Phase::targeting },
        { "window narrower than the minimum", false, { { K::press, { 1, 300 } }, { K::release, { 1, 300 } } },
            Intent::completeWindowSelection(windows.at(2), Transition::stay()), Phase::targeting },
        { "region never usable", false,
            { { K::press, { 700, 500 } }, { K::drag, { 703, 550 } }, { K::release, { 703, 550 } } },
            Intent::of(Intent::Kind::none), Phase::targeting },
        { "instant region", true,
            { { K::press, { 700, 500 } }, { K::drag, { 760, 550 } }, { K::release, { 760, 550 } } },
            Intent::completeRegionSelection(
                { 700, 500, 60, 50 }, Transition::perform(CaptureOverlayAction::copy)),
            Phase::completed },
        { "drag without press", false, { { K::drag, { 10, 10 } } }, Intent::of(Intent::Kind::none),
            Phase::targeting },
        { "click on no window", false, { { K::press, { 700, 550 } }, { K::release, { 700, 550 } } },
            Intent::of(Intent::Kind::none), Phase::targeting },
    };
    for (const Case& c : cases) {
        Overlay overlay(c.instant);
        // last() needs a non-empty list, so a case must have at least one step.
        EXPECT_EQ(overlay.run(c.steps).last(), c.expectedLast) << c.name;
        EXPECT_EQ(overlay.state.phase(), c.expectedPhase) << c.name;
    }
}

// Covers what a press can start once a region is under review: inside it a move or a confirming
// double click, on a handle a resize, outside it a replacement.
TEST(CaptureOverlayState, ReviewGestures)
{
    const QList<Step> select { { K::press, { 700, 500 } }, { K::drag, { 760, 560 } },
        { K::release, { 760, 560 } } };
    // The region under review is (700, 500, 60, 60).
    Overlay doubleClick;
    doubleClick.run(select);
    // Both ends of the double click lie inside the selection, which confirms it with copy.
    EXPECT_EQ(doubleClick.run({ { K::press, { 730, 530 }, 2 }, { K::release, { 730, 530 }, 2 } }).last(),
        Intent::confirmReview(Transition::perform(CaptureOverlayAction::copy)));
    EXPECT_EQ(doubleClick.state.phase(), Phase::completed);
    // Once completed, the state answers a press with none, so a late event starts no new gesture.
    EXPECT_EQ(doubleClick.run({ { K::press, { 730, 530 } } }).last(), Intent::of(Intent::Kind::none));

    // A double click confirms only from inside: here first both ends are outside, then just the
    // release is, and the review stays open each time.
    Overlay outside;
    outside.run(select);
    EXPECT_EQ(outside.run({ { K::press, { 10, 10 }, 2 }, { K::release, { 10, 10 }, 2 } }).last(),
        Intent::of(Intent::Kind::keepReview));
    EXPECT_EQ(outside.run({ { K::press, { 730, 530 }, 2 }, { K::release, { 10, 10 }, 2 } }).last(),
        Intent::of(Intent::Kind::keepReview));

    // A drag from the bottom-right handle resizes from the press even across the selection.
    Overlay resize;
    resize.run(select);
    // The opposite corner (700, 560) stays fixed. Dragging to (740, 520) gives 740 - 700 = 40 by
    // 560 - 520 = 40; dragging on to (730, 540) gives 30 by 20.
    const QList<Intent> resized
        = resize.run({ { K::press, { 760, 500 } }, { K::drag, { 740, 520 } }, { K::drag, { 730, 540 } } });
    EXPECT_EQ(resized.at(1),
        Intent::withRect(Intent::Kind::updateResizedSelection, ScreenSelectionRect { 700, 520, 40, 40 }));
    EXPECT_EQ(resized.at(2),
        Intent::withRect(Intent::Kind::updateResizedSelection, ScreenSelectionRect { 700, 540, 30, 20 }));

    // The drag goes 100 points right, which would put the left edge at 800. The move is held
    // inside the 800-point view, so x becomes 800 - 60 = 740 and the size stays. The release only
    // reports keepReview, since the drag already delivered the moved rectangle.
    Overlay move;
    move.run(select);
    EXPECT_EQ(
        move.run({ { K::press, { 730, 530 } }, { K::drag, { 830, 530 } }, { K::release, { 830, 530 } } }),
        (QList<Intent> { Intent::of(Intent::Kind::keepReview),
            Intent::withRect(Intent::Kind::updateMovedSelection, ScreenSelectionRect { 740, 500, 60, 60 }),
            Intent::of(Intent::Kind::keepReview) }));

    // Outside the selection a drag starts a replacement, back in targeting.
    Overlay replace;
    replace.run(select);
    // The first drag yields beginReplacementSelection with the new rectangle in it, and the next
    // one a plain draft update, so the view is told once about the switch.
    const QList<Intent> replaced = replace.run({ { K::press, { 100, 100 } }, { K::drag, { 150, 150 } },
        { K::drag, { 200, 180 } }, { K::release, { 200, 180 } } });
    EXPECT_EQ(replaced.at(1),
        Intent::withRect(Intent::Kind::beginReplacementSelection, ScreenSelectionRect { 100, 100, 50, 50 }));
    EXPECT_EQ(replaced.at(2),
        Intent::withRect(Intent::Kind::updateRegionDraft, ScreenSelectionRect { 100, 100, 100, 80 }));
    EXPECT_EQ(
        replaced.at(3), Intent::completeRegionSelection({ 100, 100, 100, 80 }, Transition::enterReview()));
    EXPECT_EQ(replace.state.phase(), Phase::review);
}

// The first state is walked from targeting through review to completed, so its expectations rely
// on the calls before them.
TEST(CaptureOverlayState, KeysRouteByPhase)
{
    // With false as the second argument, the lastRegion key is routed to none.
    CaptureOverlayState state(ScreenCaptureShape::rectangle, false, false);
    EXPECT_EQ(state.route(Key::of(Key::Kind::lastRegion)), KeyAction::of(KeyAction::Kind::none));
    EXPECT_EQ(state.route(Key::of(Key::Kind::fullScreen)), KeyAction::of(KeyAction::Kind::selectFullScreen));
    EXPECT_EQ(state.route(Key::of(Key::Kind::delay)), KeyAction::delayThenReopen(3));
    // The key toggles: the first press gives the ellipse, the second goes back to the rectangle.
    EXPECT_EQ(state.route(Key::of(Key::Kind::ellipse)), KeyAction::updateShape(ScreenCaptureShape::ellipse));
    EXPECT_EQ(
        state.route(Key::of(Key::Kind::ellipse)), KeyAction::updateShape(ScreenCaptureShape::rectangle));
    // No window is highlighted, so confirm asks for the region. Routing it leaves the phase alone;
    // completing the selection is a separate call.
    EXPECT_EQ(state.route(Key::of(Key::Kind::confirm)), KeyAction::of(KeyAction::Kind::confirmRegion));
    // The width of 3.9 is under the minimum of 4 passed here, so the selection is refused and
    // targeting goes on, whatever the height.
    EXPECT_EQ(state.completeSelection(ScreenSelectionRect { 0, 0, 3.9, 100 }, 4, CaptureOverlayAction::copy),
        Transition::stay());
    EXPECT_EQ(state.phase(), Phase::targeting);
    // A review action has no effect before the review.
    EXPECT_EQ(state.performReviewAction(CaptureOverlayAction::cancel), Transition::stay());

    // This state is not instant, so annotate is not performed and the review opens instead.
    EXPECT_EQ(state.completeSelection(CaptureOverlayAction::annotate), Transition::enterReview());
    EXPECT_EQ(state.route(Key::cycleWindow(true), windows), KeyAction::of(KeyAction::Kind::none));
    // Confirm in review performs copy, even though the selection was completed with annotate.
    EXPECT_EQ(state.route(Key::of(Key::Kind::confirm)), KeyAction::perform(CaptureOverlayAction::copy));
    EXPECT_EQ(state.phase(), Phase::completed);
    // Confirm is still routed to confirmRegion after completion, but the completeSelection that
    // follows answers stay, so one capture does not finish twice.
    EXPECT_EQ(state.route(Key::of(Key::Kind::confirm)), KeyAction::of(KeyAction::Kind::confirmRegion));
    EXPECT_EQ(state.completeSelection(CaptureOverlayAction::copy), Transition::stay());
    // In the completed phase fullScreen gives none, while escape still gives cancel.
    EXPECT_EQ(state.route(Key::of(Key::Kind::fullScreen)), KeyAction::of(KeyAction::Kind::none));
    EXPECT_EQ(state.route(Key::of(Key::Kind::escape)), KeyAction::of(KeyAction::Kind::cancel));

    // Cancelling from the review also ends in completed, not back in targeting.
    CaptureOverlayState review(ScreenCaptureShape::rectangle, true, false);
    review.completeSelection(CaptureOverlayAction::copy);
    EXPECT_EQ(review.performReviewAction(CaptureOverlayAction::cancel), Transition::cancel());
    EXPECT_EQ(review.phase(), Phase::completed);

    // An instant state passes the given action through, here annotate, without a review.
    CaptureOverlayState instant(ScreenCaptureShape::rectangle, true, true);
    EXPECT_EQ(instant.completeSelection(CaptureOverlayAction::annotate),
        Transition::perform(CaptureOverlayAction::annotate));
}

// The cycle follows the stacking order of the candidates, not their place in the list, which the
// shuffled list brings out.
TEST(CaptureOverlayState, TabCyclesWindowsFrontToBackAndWraps)
{
    CaptureOverlayState state(ScreenCaptureShape::rectangle, true, false);
    const QList<CaptureOverlayWindowCandidate> shuffled { windows.at(2), windows.at(0), windows.at(1) };
    // With no highlight yet, a backward step starts at the rearmost window, 13. The next forward
    // step wraps to 11 in front, then goes to 12.
    EXPECT_EQ(
        state.route(Key::cycleWindow(false), shuffled), KeyAction::updateWindowHighlight(windows.at(2)));
    EXPECT_EQ(state.route(Key::cycleWindow(true), shuffled), KeyAction::updateWindowHighlight(windows.at(0)));
    EXPECT_EQ(state.route(Key::cycleWindow(true), shuffled), KeyAction::updateWindowHighlight(windows.at(1)));

    // The highlighted window disappeared: confirm falls back to the region.
    EXPECT_EQ(state.route(Key::of(Key::Kind::confirm), { windows.at(0) }),
        KeyAction::of(KeyAction::Kind::confirmRegion));
    EXPECT_EQ(state.phase(), Phase::targeting);
    // The confirm that fell back to the region kept the highlight, so it works again as soon as
    // window 12 is in the list.
    EXPECT_EQ(state.route(Key::of(Key::Kind::confirm), shuffled),
        KeyAction::confirmWindow(windows.at(1), Transition::enterReview()));

    // An instant state turns the same confirm into a copy and completes.
    CaptureOverlayState instant(ScreenCaptureShape::rectangle, true, true);
    instant.route(Key::cycleWindow(true), windows);
    EXPECT_EQ(instant.route(Key::of(Key::Kind::confirm), windows),
        KeyAction::confirmWindow(windows.at(0), Transition::perform(CaptureOverlayAction::copy)));
    EXPECT_EQ(instant.phase(), Phase::completed);

    // A hover clears the keyboard highlight: the next Tab starts at the front again.
    CaptureOverlayState hovered(ScreenCaptureShape::rectangle, true, false);
    // Two steps leave window 12 highlighted; without the hover a third would go on to 13. The
    // hover point lies outside all three windows.
    hovered.route(Key::cycleWindow(true), windows);
    hovered.route(Key::cycleWindow(true), windows);
    hovered.handlePointer(CaptureOverlayPointerEvent::make(K::hover, { 790, 590 }, std::nullopt, view));
    EXPECT_EQ(
        hovered.route(Key::cycleWindow(true), windows), KeyAction::updateWindowHighlight(windows.at(0)));
    // With no candidates the step reports an empty highlight and drops the one held.
    EXPECT_EQ(hovered.route(Key::cycleWindow(true), {}), KeyAction::updateWindowHighlight(std::nullopt));
    EXPECT_FALSE(hovered.highlightedWindow());

    // Another display highlights a window now: Return here no longer confirms the one Tab chose.
    CaptureOverlayState left(ScreenCaptureShape::rectangle, true, false);
    left.route(Key::cycleWindow(true), windows);
    left.dropWindowHighlight();
    EXPECT_FALSE(left.highlightedWindow());
    EXPECT_EQ(
        left.route(Key::of(Key::Kind::confirm), windows), KeyAction::of(KeyAction::Kind::confirmRegion));
    // Dropping the highlight also resets the cycle, so the next step starts in front.
    EXPECT_EQ(left.route(Key::cycleWindow(true), windows), KeyAction::updateWindowHighlight(windows.at(0)));
}

// The mirror is applied in two situations: in the middle of a drag, which it wipes, and after
// completion, which it leaves untouched.
TEST(CaptureOverlayState, PeerReviewClearsEverythingButCompletion)
{
    Overlay overlay;
    // There is no release, so the drag is still open when the peer's review arrives.
    overlay.run({ { K::press, { 200, 200 } }, { K::drag, { 300, 300 } } });
    overlay.state.mirrorPeerReviewActive();
    EXPECT_EQ(overlay.state.phase(), Phase::review);
    EXPECT_FALSE(overlay.state.highlightedWindow());
    EXPECT_FALSE(overlay.state.draftSelection());
    // In targeting this click would select window 11. The fixture holds no reviewed rectangle
    // here, and the state still answers keepReview.
    EXPECT_EQ(overlay.run({ { K::press, { 200, 200 } }, { K::release, { 200, 200 } } }).last(),
        Intent::of(Intent::Kind::keepReview));

    CaptureOverlayState completed(ScreenCaptureShape::rectangle, true, false);
    completed.route(Key::of(Key::Kind::escape));
    // Escape has ended this state. Comparing whole states shows that the mirror changed nothing;
    // from targeting it would have set the review phase.
    const CaptureOverlayState before = completed;
    completed.mirrorPeerReviewActive();
    EXPECT_EQ(completed, before);
}

// The first item names the current shape, and the one for the O key names the shape it would
// switch to. The single disabled item is the fourth, in a state built with false as its second
// argument.
TEST(CaptureOverlayHintBar, ReflectsShapeAndLastRegion)
{
    CaptureOverlayState state(ScreenCaptureShape::ellipse, false, false);
    const QList<CaptureOverlayHintItem> items = CaptureOverlayHintBar::items(state);
    // Stops the test on a wrong count, as the at() calls below need the items to exist.
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items.at(0), (CaptureOverlayHintItem { "Drag", "Ellipse", true }));
    EXPECT_EQ(items.at(6), (CaptureOverlayHintItem { "O", "Rectangle", true }));
    EXPECT_EQ(
        std::count_if(items.cbegin(), items.cend(), [](const auto& item) { return !item.isEnabled; }), 1);
    EXPECT_FALSE(items.at(3).isEnabled);
}
