/*
 * Turns one key press plus the view's current context into a single route, without keeping any
 * state. Each helper answers with a route or key when it takes the press and with nothing when it
 * does not, and the public function asks them in a fixed order. That order settles conflicts: D is
 * the dashed switch while the annotation takes input, and otherwise a key for the state machine. A
 * press that no helper takes comes out as unhandled.
 */
#include "core/capture/CaptureOverlayKeyRouting.h"

#include "core/capture/CaptureOverlayToolbar.h"

namespace quorvel {
namespace {

using Route = CaptureOverlayKeyRoute;
using Kind = CaptureOverlayKeyRoute::Kind;

// Only what a drawing in progress reacts to gets through; everything else is swallowed so no
// overlay key acts behind the canvas.
std::optional<Route> annotationRoute(
    const CaptureOverlayKeyPress& press, const CaptureOverlayKeyContext& context)
{
    // Past this check every path returns a route, so while the annotation takes input none of the
    // later rules run.
    if (!context.annotationTakesInput)
        return std::nullopt;
    // Tested before the modifiers, so Escape leaves the annotation even with Alt or Super held.
    if (press.key == Qt::Key_Escape)
        return Route::of(Kind::annotationExit);
    if (press.modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return Route::of(Kind::swallow);
    const QString characters = press.characters();
    if (characters.size() != 1)
        return Route::of(Kind::swallow);
    const QChar character = characters.at(0);
    // The character still reads as z under Ctrl because characters() works from the key, not from
    // the control code in the text. Ctrl-Shift-Z is swallowed, not treated as undo.
    if (press.modifiers & Qt::ControlModifier) {
        const bool undo = character == u'z' && !(press.modifiers & Qt::ShiftModifier);
        return Route::of(undo ? Kind::annotationUndo : Kind::swallow);
    }
    if (character >= u'1' && character <= u'9') {
        Route route = Route::of(Kind::annotationTool);
        // Makes the index 0-based: 1 gives 0 and 9 gives 8.
        route.tool = character.unicode() - u'1';
        return route;
    }
    return Route::of(character == u'd' ? Kind::annotationDashed : Kind::swallow);
}

bool isRegionReview(const CaptureOverlayKeyContext& context)
{
    // A review without a recorded target counts as a region review, but it still needs a review
    // rectangle.
    return context.phase == CaptureOverlayPhase::review
        && context.reviewTarget.value_or(CaptureReviewTarget::Kind::region)
        == CaptureReviewTarget::Kind::region
        && context.hasReviewRect;
}

std::optional<Route> letterRoute(const CaptureOverlayKeyPress& press, const CaptureOverlayKeyContext& context)
{
    if (!press.isPlain())
        return std::nullopt;
    const QString characters = press.characters();
    // A is taken in every phase: outside a region review it is refused here and so never reaches
    // the state machine.
    if (characters == u"a")
        return Route::of(isRegionReview(context) ? Kind::beginAnnotation : Kind::refuse);
    // The colour key works only while nothing has been selected or drafted, in this view or under
    // review in a peer. Otherwise C falls through the remaining rules and ends as unhandled.
    if (characters == u"c" && context.phase == CaptureOverlayPhase::targeting && !context.peerReviewActive
        && !context.hasAdjustment && !context.hasDraft)
        return Route::of(Kind::pickColor);
    if (context.phase != CaptureOverlayPhase::review || characters.size() != 1)
        return std::nullopt;
    if (characters == u"r" || characters == u"s") {
        Route route = Route::of(Kind::toggleExport);
        route.toggle = characters == u"r" ? CaptureExportOptionToggle::roundedCorners
                                          : CaptureExportOptionToggle::shadow;
        return route;
    }
    const int digit = characters.at(0).digitValue();
    // digitValue() is -1 for a character that is not a digit, so the lower bound rejects letters
    // as well as 0. The upper bound follows the toolbar's list, where digit 1 is entry 0.
    if (digit >= 1 && digit <= int(CaptureOverlayToolbar::actions.size())) {
        Route route = Route::of(Kind::toolbarAction);
        route.action = CaptureOverlayToolbar::actions.at(std::size_t(digit - 1));
        return route;
    }
    return std::nullopt;
}

std::optional<CaptureOverlayKey> overlayKey(const CaptureOverlayKeyPress& press)
{
    using Key = CaptureOverlayKey::Kind;
    switch (press.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CaptureOverlayKey::of(Key::confirm);
    case Qt::Key_Tab:
        return CaptureOverlayKey::cycleWindow(!(press.modifiers & Qt::ShiftModifier));
    // Qt usually reports Shift-Tab as Backtab, so both forms have to step backwards.
    case Qt::Key_Backtab:
        return CaptureOverlayKey::cycleWindow(false);
    case Qt::Key_Escape:
        return CaptureOverlayKey::of(Key::escape);
    default:
        break;
    }
    const QString characters = press.characters();
    if (characters == u"f")
        return CaptureOverlayKey::of(Key::fullScreen);
    if (characters == u"l")
        return CaptureOverlayKey::of(Key::lastRegion);
    if (characters == u"d")
        return CaptureOverlayKey::of(Key::delay);
    if (characters == u"o")
        return CaptureOverlayKey::of(Key::ellipse);
    return std::nullopt;
}

std::optional<Route> arrowRoute(const CaptureOverlayKeyPress& press)
{
    int dx = 0;
    int dy = 0;
    switch (press.key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Down:
        dy = -1;
        break;
    case Qt::Key_Up:
        dy = 1;
        break;
    default:
        return std::nullopt;
    }
    // Only left and right recall a region; Ctrl with up or down goes on to adjust the selection.
    // Because this comes before the Shift test, Ctrl-Shift-Left recalls and does not resize.
    if ((press.modifiers & Qt::ControlModifier) && dx != 0) {
        Route route = Route::of(Kind::recallRecent);
        route.older = dx < 0;
        return route;
    }
    Route route = Route::of(Kind::adjustSelection);
    // Just one pair of deltas is filled and the other stays 0. Shift-Up gives deltaHeight 1, plain
    // Up gives deltaY 1, as y points up.
    if (press.modifiers & Qt::ShiftModifier) {
        route.deltaWidth = dx;
        route.deltaHeight = dy;
    } else {
        route.deltaX = dx;
        route.deltaY = dy;
    }
    return route;
}

} // namespace

CaptureOverlayKeyRoute CaptureOverlayKeyRouting::route(
    const CaptureOverlayKeyPress& press, const CaptureOverlayKeyContext& context)
{
    if (std::optional<Route> route = annotationRoute(press, context))
        return *route;
    if (std::optional<Route> route = letterRoute(press, context))
        return *route;
    if (const std::optional<CaptureOverlayKey> key = overlayKey(press)) {
        Route route = Route::of(Kind::overlayKey);
        route.key = *key;
        return route;
    }
    return arrowRoute(press).value_or(Route::of(Kind::unhandled));
}

} // namespace quorvel
