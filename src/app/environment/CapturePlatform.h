#pragma once

#include "core/capture/CaptureKeyboardHolderQueries.h"
#include "core/execution/ScreenCaptureTool.h"

#include <QList>
#include <QPoint>

#include <functional>
#include <memory>

namespace quorvel {

class TransientCaptureInput;

// The screen as a capture sees it: the capture service, the display freeze, the windows offered
// and the capture sound. Main thread.
class CapturePlatform {
public:
    virtual ~CapturePlatform() = default;

    // Screenshots: on X11 the capture service over the display freeze, the window list and the
    // window pictures, with the application's side from `context`; elsewhere the unavailable one.
    virtual std::shared_ptr<ScreenCapturing> makeScreenCapturer(std::shared_ptr<ScreenCaptureContext> context)
        = 0;
    // Freezes every display now, from the main thread (throws CaptureDisplaySnapshotError; always
    // refuses off X11), and lists the windows the overlay offers.
    virtual std::function<CaptureDisplaySnapshotSet()> displayFreeze() = 0;
    virtual std::function<QList<CaptureOverlayWindowCandidate>()> windowCandidates() = 0;
    // Which of the given native windows of this application the screen still shows (a window
    // manager's frame counts); none off X11.
    virtual std::function<QList<quint64>(const QList<quint64>&)> shownWindows() = 0;
    // The menu pre-freeze's desktop events and transient windows; the unavailable one off X11.
    virtual std::shared_ptr<TransientCaptureInput> transientCaptureInput() = 0;
    // What a region selection shows under the overlay: the live screen (an empty set) where a
    // compositor blends the overlay over it, else every display frozen now, since an unblended
    // overlay would hide the screen. Empty off X11. Throws CaptureDisplaySnapshotError.
    virtual CaptureDisplaySnapshotSet selectionBackdrop() = 0;
    // Sends one Escape press and release as our own input (noted in the injected key ledger), to
    // close a menu of another application that keeps the keyboard grab the overlay needs. Does
    // nothing off X11.
    virtual std::function<void()> ownEscapeTap() = 0;
    // Another program's open menu on top, the focused window and the program of a window, for
    // an overlay refused the keyboard. Empty off X11.
    virtual CaptureKeyboardHolderQueries keyboardHolder() = 0;
    // For the capture log when the overlay cannot take the keyboard for a native window: the
    // server's grab status and the client that likely holds the grab. Empty off X11.
    virtual std::function<QString(quint64)> inputGrabHolder() = 0;
    // Where the pointer was at the pointer events of a server time, newest first, then where it
    // is now, in device pixels: finer than the toolkit's positions at a scale above 1. Empty off
    // X11.
    virtual std::function<QList<QPoint>(quint64 time)> pointerPixels() = 0;
    // Plays the capture sound; empty where the desktop has no sound.
    virtual std::function<void()> captureSound() = 0;
};

} // namespace quorvel
