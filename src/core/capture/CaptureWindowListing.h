#pragma once

#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenCoordinateConverter.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace quorvel {

// From the window manager's list to the windows the overlay offers. Pure: the window list
// adapter reads the server, this decides.
namespace CaptureWindowListing {

// One window as the server describes it, front to back.
struct Window {
    quint32 windowID = 0;
    QRectF frame; // the frame (decorations included) in the toolkit's global coordinates
    std::optional<qint64> processID;
    QList<QString> types; // _NET_WM_WINDOW_TYPE names, most specific first
    QList<QString> states; // _NET_WM_STATE names
    bool overrideRedirect = false;
    bool inputOnly = false; // takes input and draws nothing: never seen
    std::optional<double> opacity; // 0…1; absent is opaque
};

// The layer a window's type and state stand for: 0 normal, 3 floating (kept above, utility,
// toolbar), 8 modal dialog, 101 menus and pop-ups; nothing for desktop elements (desktop, dock,
// notifications, splash) and drag icons, which are never offered.
std::optional<int> layer(const Window& window);

// The capturable windows front to back; a skipped window still takes up its z position. The
// own process's windows (the overlay among them) are never offered. A window is offered as the
// part of it that the screens show (`screens` in the toolkit's global coordinates): whole across
// two displays, cut where it runs past the desktop's edge, so it is captured as it is seen; one
// no screen shows is not offered.
QList<CaptureOverlayWindowCandidate> candidates(const QList<Window>& windows, qint64 ownProcessID,
    const ScreenCoordinateConverter& converter, const QList<QRectF>& screens);

} // namespace CaptureWindowListing

} // namespace quorvel
