/*
 * Checks how a key press becomes a routing decision for the capture overlay. A press (key code,
 * text, modifiers) and a context (phase, review target, draft, annotation input) go into route,
 * which returns a kind plus the payload that kind needs, such as a tool index or deltas. The tests
 * only pass values in and compare values out, so they share no mutable state and can run in any
 * order.
 */
#include "core/capture/CaptureOverlayKeyRouting.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using Kind = CaptureOverlayKeyRoute::Kind;
using Phase = CaptureOverlayPhase;
using KeyKind = CaptureOverlayKey::Kind;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers super = Qt::MetaModifier;

// Text is passed separately because Ctrl with a letter arrives as a control character: Ctrl-Z
// carries \x1a, the 26th, and Ctrl-C carries \x03.
CaptureOverlayKeyPress press(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { key, text, modifiers };
}

// The default-built context stands for targeting, so its defaults must keep meaning no draft, no
// peer review and no annotation input; the row where C picks a colour depends on that.
CaptureOverlayKeyContext targeting()
{
    return {};
}

CaptureOverlayKeyContext regionReview()
{
    CaptureOverlayKeyContext context;
    context.phase = Phase::review;
    context.hasAdjustment = true;
    context.reviewTarget = CaptureReviewTarget::Kind::region;
    context.hasReviewRect = true;
    return context;
}

// Built on the review context so that one flag separates the two: F gives swallow with it and
// overlayKey without it.
CaptureOverlayKeyContext annotating()
{
    CaptureOverlayKeyContext context = regionReview();
    context.annotationTakesInput = true;
    return context;
}

// Holds only the expected kind, so a payload such as the tool or action needs its own check after
// the loop.
struct Case {
    const char* name;
    CaptureOverlayKeyPress press;
    CaptureOverlayKeyContext context;
    Kind kind;
};

} // namespace

// While a drawing takes input, keys it has no use for give swallow, not unhandled. Escape counts
// even with Ctrl held, so it must be decided before modifiers are tested. Ctrl-Z must come without
// Shift, while D accepts Shift.
TEST(OverlayKeyRouting, AnInlineAnnotationTakesOnlyItsOwnKeys)
{
    const Case cases[] = {
        { "Escape ends the drawing", press(Qt::Key_Escape, "\x1b", ctrl), annotating(),
            Kind::annotationExit },
        { "Ctrl-Z undoes", press(Qt::Key_Z, "\x1a", ctrl), annotating(), Kind::annotationUndo },
        { "Ctrl-Shift-Z does nothing", press(Qt::Key_Z, "\x1a", ctrl | shift), annotating(), Kind::swallow },
        { "Ctrl-other does nothing", press(Qt::Key_C, "\x03", ctrl), annotating(), Kind::swallow },
        { "Alt-3 does nothing", press(Qt::Key_3, "3", alt), annotating(), Kind::swallow },
        { "Super-D does nothing", press(Qt::Key_D, "d", super), annotating(), Kind::swallow },
        { "D flips dashed", press(Qt::Key_D, "d"), annotating(), Kind::annotationDashed },
        { "Shift-D flips dashed", press(Qt::Key_D, "D", shift), annotating(), Kind::annotationDashed },
        { "3 picks a tool", press(Qt::Key_3, "3"), annotating(), Kind::annotationTool },
        { "0 is no tool", press(Qt::Key_0, "0"), annotating(), Kind::swallow },
        { "F is swallowed", press(Qt::Key_F, "f"), annotating(), Kind::swallow },
        { "Return is swallowed", press(Qt::Key_Return, "\r"), annotating(), Kind::swallow },
        { "arrows are swallowed", press(Qt::Key_Left, ""), annotating(), Kind::swallow },
        { "an idle drawing lets F through", press(Qt::Key_F, "f"), regionReview(), Kind::overlayKey },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureOverlayKeyRouting::route(c.press, c.context).kind, c.kind) << c.name;
    // The tool index counts from zero, so digit 3 gives 2; digit 0 would give -1 and is swallowed
    // instead.
    EXPECT_EQ(CaptureOverlayKeyRouting::route(press(Qt::Key_3, "3"), annotating()).tool, 2);
}

// A tolerates Shift but not Ctrl or Alt, which leave it unhandled. Without a region under review
// it gives refuse, a separate answer for a key that is known but cannot act now.
TEST(OverlayKeyRouting, LettersAndDigitsActOnlyWhereTheyMeanSomething)
{
    CaptureOverlayKeyContext windowReview = regionReview();
    windowReview.reviewTarget = CaptureReviewTarget::Kind::window;
    CaptureOverlayKeyContext drafting = targeting();
    drafting.hasDraft = true;
    CaptureOverlayKeyContext peer = targeting();
    peer.peerReviewActive = true;
    const Case cases[] = {
        { "A annotates a region", press(Qt::Key_A, "a"), regionReview(), Kind::beginAnnotation },
        { "Shift-A too", press(Qt::Key_A, "A", shift), regionReview(), Kind::beginAnnotation },
        { "A on a window beeps", press(Qt::Key_A, "a"), windowReview, Kind::refuse },
        { "A while targeting beeps", press(Qt::Key_A, "a"), targeting(), Kind::refuse },
        { "Ctrl-A is not A", press(Qt::Key_A, "\x01", ctrl), regionReview(), Kind::unhandled },
        { "Alt-A is not A", press(Qt::Key_A, "a", alt), regionReview(), Kind::unhandled },
        { "C picks while targeting", press(Qt::Key_C, "c"), targeting(), Kind::pickColor },
        { "C with a draft does not", press(Qt::Key_C, "c"), drafting, Kind::unhandled },
        { "C beside a peer review does not", press(Qt::Key_C, "c"), peer, Kind::unhandled },
        { "C in review does nothing", press(Qt::Key_C, "c"), regionReview(), Kind::unhandled },
        { "R flips in review", press(Qt::Key_R, "r"), regionReview(), Kind::toggleExport },
        { "R while targeting does nothing", press(Qt::Key_R, "r"), targeting(), Kind::unhandled },
        { "S flips in review", press(Qt::Key_S, "s"), regionReview(), Kind::toggleExport },
        { "1 copies", press(Qt::Key_1, "1"), regionReview(), Kind::toolbarAction },
        { "7 cancels", press(Qt::Key_7, "7"), regionReview(), Kind::toolbarAction },
        { "8 does nothing", press(Qt::Key_8, "8"), regionReview(), Kind::unhandled },
        { "0 does nothing", press(Qt::Key_0, "0"), regionReview(), Kind::unhandled },
        { "1 while targeting does nothing", press(Qt::Key_1, "1"), targeting(), Kind::unhandled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureOverlayKeyRouting::route(c.press, c.context).kind, c.kind) << c.name;
    // Toolbar digits count from one. 1 and 7 are accepted while 0 and 8 are not, which pins both
    // ends of the range.
    EXPECT_EQ(CaptureOverlayKeyRouting::route(press(Qt::Key_7, "7"), regionReview()).action,
        CaptureOverlayAction::cancel);
    // R and S share the toggleExport kind, so only the toggle field tells which option a press
    // flips.
    EXPECT_EQ(CaptureOverlayKeyRouting::route(press(Qt::Key_S, "s"), regionReview()).toggle,
        CaptureExportOptionToggle::shadow);
}

// Unlike A, these keys match whatever modifiers are held, so Ctrl-F, Shift-L and Super-O still
// become overlay keys. The context matters for D: it means delay here but flips dashed while a
// drawing takes input.
TEST(OverlayKeyRouting, TheStateMachinesKeysIgnoreModifiers)
{
    struct KeyCase {
        CaptureOverlayKeyPress press;
        CaptureOverlayKey key;
    };
    // Qt reports Shift-Tab as Key_Backtab, so the direction follows from the key code. Return and
    // the keypad's Enter have different codes and both confirm.
    const KeyCase cases[] = {
        { press(Qt::Key_Return, "\r"), CaptureOverlayKey::of(KeyKind::confirm) },
        { press(Qt::Key_Enter, "\r"), CaptureOverlayKey::of(KeyKind::confirm) },
        { press(Qt::Key_Tab, "\t"), CaptureOverlayKey::cycleWindow(true) },
        { press(Qt::Key_Backtab, "", shift), CaptureOverlayKey::cycleWindow(false) },
        { press(Qt::Key_Escape, "\x1b"), CaptureOverlayKey::of(KeyKind::escape) },
        { press(Qt::Key_F, "\x06", ctrl), CaptureOverlayKey::of(KeyKind::fullScreen) },
        { press(Qt::Key_L, "L", shift), CaptureOverlayKey::of(KeyKind::lastRegion) },
        { press(Qt::Key_D, "d"), CaptureOverlayKey::of(KeyKind::delay) },
        { press(Qt::Key_O, "o", super), CaptureOverlayKey::of(KeyKind::ellipse) },
    };
    for (const KeyCase& c : cases) {
        const CaptureOverlayKeyRoute route = CaptureOverlayKeyRouting::route(c.press, targeting());
        EXPECT_EQ(route.kind, Kind::overlayKey) << c.press.key;
        EXPECT_EQ(route.key, c.key) << c.press.key;
    }
    // A layout's own letter is the key, whatever the text.
    EXPECT_EQ(CaptureOverlayKeyRouting::route(press(0x0444, QStringLiteral("ф")), targeting()).kind,
        Kind::unhandled);
}

// The y axis grows upward, so Up gives +1. Shift moves the step from position to size. Ctrl turns
// Left and Right into recalls, but Ctrl-Up still nudges.
TEST(OverlayKeyRouting, ArrowsNudgeResizeAndRecall)
{
    struct ArrowCase {
        CaptureOverlayKeyPress press;
        Kind kind;
        int dx, dy, dw, dh;
        bool older;
    };
    const ArrowCase cases[] = {
        { press(Qt::Key_Left, ""), Kind::adjustSelection, -1, 0, 0, 0, false },
        { press(Qt::Key_Up, ""), Kind::adjustSelection, 0, 1, 0, 0, false },
        { press(Qt::Key_Down, "", shift), Kind::adjustSelection, 0, 0, 0, -1, false },
        { press(Qt::Key_Right, "", shift), Kind::adjustSelection, 0, 0, 1, 0, false },
        { press(Qt::Key_Left, "", ctrl), Kind::recallRecent, 0, 0, 0, 0, true },
        { press(Qt::Key_Right, "", ctrl), Kind::recallRecent, 0, 0, 0, 0, false },
        { press(Qt::Key_Up, "", ctrl), Kind::adjustSelection, 0, 1, 0, 0, false },
        { press(Qt::Key_PageUp, ""), Kind::unhandled, 0, 0, 0, 0, false },
    };
    for (const ArrowCase& c : cases) {
        const CaptureOverlayKeyRoute route = CaptureOverlayKeyRouting::route(c.press, regionReview());
        EXPECT_EQ(route.kind, c.kind) << c.press.key;
        // The deltas and older are compared in every row, so a recall must leave the deltas at
        // zero and a nudge must leave older false.
        EXPECT_EQ(std::tuple(route.deltaX, route.deltaY, route.deltaWidth, route.deltaHeight, route.older),
            std::tuple(c.dx, c.dy, c.dw, c.dh, c.older))
            << c.press.key;
    }
}
