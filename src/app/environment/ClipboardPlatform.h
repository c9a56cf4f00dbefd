#pragma once

#include <memory>

class QClipboard;

namespace quorvel {

class AutoPasteAccessibilityTrustChecking;
class AutoPasteKeyPosting;
class AutoPasteTargetWindows;
class ClipboardAccessing;
class ClipboardPasteboard;

// The system clipboard and the paste into another application. Main thread.
class ClipboardPlatform {
public:
    virtual ~ClipboardPlatform() = default;

    // The system clipboard as the history, the actions and the executor see it: one adapter,
    // one change count. Without a clipboard (no GUI application) nothing is offered.
    virtual QClipboard* applicationClipboard() const = 0;
    virtual std::shared_ptr<ClipboardPasteboard> pasteboard() = 0;
    virtual std::shared_ptr<ClipboardAccessing> clipboardAccess() = 0;
    // The paste keystroke (Ctrl+V through XTEST), whether it can be sent (XTEST present), and
    // the target's windows (EWMH active window). Made on first use; unavailable off X11.
    virtual AutoPasteKeyPosting& autoPasteKeyPoster() = 0;
    virtual const AutoPasteAccessibilityTrustChecking& autoPasteTrustChecker() = 0;
    virtual AutoPasteTargetWindows& autoPasteTargetWindows() = 0;
};

} // namespace quorvel
