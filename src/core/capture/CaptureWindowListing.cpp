/*
 * Decides which windows the capture overlay offers and with what geometry. candidates() drops
 * windows by owner and state, asks layer() for a band, clips the frame to the screens, and passes
 * band, opacity and clipped size to CaptureWindowCandidateFilter. What survives carries its
 * clipped rectangle in converted coordinates, a region measured from the desktop's top-left
 * corner, and its position in the input list.
 */
#include "core/capture/CaptureWindowListing.h"

#include "core/capture/CaptureWindowCandidateFilter.h"
#include "core/capture/PointRounding.h"

#include <algorithm>

namespace quorvel {
namespace {

bool named(const QList<QString>& names, const char* name)
{
    return names.contains(QLatin1String(name));
}

// The part of `frame` the screens show: the smallest rectangle around what each of them shows
// of it, so a window across two displays is the whole window; empty when none shows any.
QRectF shownPart(const QRectF& frame, const QList<QRectF>& screens)
{
    QRectF shown;
    for (const QRectF& screen : screens) {
        const QRectF part = frame.intersected(screen);
        // Taking the first part as it is keeps the empty starting rectangle out of the union.
        if (!part.isEmpty())
            shown = shown.isEmpty() ? part : shown.united(part);
    }
    return shown;
}

// The bounding rectangle of all screens, gaps included: 1920x1080 at (0, 0) and 1280x1024 at
// (-1280, 0) give left -1280, width 3200 and height 1080.
QRectF unionOf(const QList<QRectF>& screens)
{
    QRectF desktop;
    for (const QRectF& screen : screens)
        desktop = desktop.isNull() ? screen : desktop.united(screen);
    return desktop;
}

} // namespace

// Tests run from strongest to weakest and the first match returns, so their order is the priority.
// The position of a name within window.types plays no part: a window typed both dock and menu is
// excluded.
std::optional<int> CaptureWindowListing::layer(const Window& window)
{
    for (const char* element : { "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
             "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_DND" }) {
        if (named(window.types, element))
            return std::nullopt;
    }
    for (const char* popup : { "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
             "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP" }) {
        if (named(window.types, popup))
            return 101;
    }
    // Comes after the excluded types, so an override-redirect notification is still left out.
    if (window.overrideRedirect)
        return 101;
    // Needs both the type and the state; a modal window without the dialog type falls through to
    // the checks below.
    if (named(window.types, "_NET_WM_WINDOW_TYPE_DIALOG") && named(window.states, "_NET_WM_STATE_MODAL"))
        return 8;
    if (named(window.states, "_NET_WM_STATE_ABOVE") || named(window.types, "_NET_WM_WINDOW_TYPE_UTILITY")
        || named(window.types, "_NET_WM_WINDOW_TYPE_TOOLBAR"))
        return 3;
    return 0;
}

QList<CaptureOverlayWindowCandidate> CaptureWindowListing::candidates(const QList<Window>& windows,
    qint64 ownProcessID, const ScreenCoordinateConverter& converter, const QList<QRectF>& screens)
{
    const QRectF desktop = unionOf(screens);
    QList<CaptureOverlayWindowCandidate> offered;
    for (qsizetype z = 0; z < windows.size(); ++z) {
        const Window& window = windows.at(z);
        // A window with no known process never equals ownProcessID and so stays in the running.
        if (window.processID == ownProcessID || window.inputOnly
            || named(window.states, "_NET_WM_STATE_HIDDEN"))
            continue;
        const std::optional<int> windowLayer = layer(window);
        const QRectF frame = window.frame.normalized();
        const QRectF shown = shownPart(frame, screens);
        // The size test uses the shown part, not the whole frame: a 300 point wide window with 15
        // points on screen fails the 20 point minimum. A window no screen shows has size 0 and
        // fails the same way. Absent opacity counts as 1.
        if (!windowLayer
            || !CaptureWindowCandidateFilter::isCapturable(
                *windowLayer, window.opacity.value_or(1), shown.width(), shown.height()))
            continue;
        // Regions without a display are measured from the top-left corner of all screens.
        const ScreenCaptureRegion region = ScreenCaptureRegion::make(
            roundedWhole<qint64>(shown.x() - desktop.left()), roundedWhole<qint64>(shown.y() - desktop.top()),
            std::max<qint64>(1, roundedWhole<qint64>(shown.width())),
            std::max<qint64>(1, roundedWhole<qint64>(shown.height())));
        CaptureOverlayWindowCandidate candidate { window.windowID, converter.toCore(shown), region, qint64(z),
            std::nullopt };
        // Fractions of the full frame: a 400x300 frame at x -100, cut at a screen edge at 0, gives
        // (0.25, 0, 0.75, 1). The divisors cannot be zero, since the shown part inside the frame
        // already measures at least 20 each way.
        if (shown != frame)
            candidate.shownPart
                = QRectF((shown.x() - frame.x()) / frame.width(), (shown.y() - frame.y()) / frame.height(),
                    shown.width() / frame.width(), shown.height() / frame.height());
        offered.append(candidate);
    }
    return offered;
}

} // namespace quorvel
