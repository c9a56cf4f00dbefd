#pragma once

namespace quorvel {

// A key the overlay reacts to. The view maps Return and keypad Enter to confirm, Tab and
// Shift-Tab to cycleWindow, Escape to escape, and F, L, D, O (any case) to the four letters.
struct CaptureOverlayKey {
    enum class Kind { cycleWindow, escape, confirm, fullScreen, lastRegion, delay, ellipse };

    Kind kind = Kind::escape;
    bool forward = true; // cycleWindow only

    static CaptureOverlayKey cycleWindow(bool forward) { return { Kind::cycleWindow, forward }; }
    static CaptureOverlayKey of(Kind kind) { return { kind, true }; }

    friend bool operator==(const CaptureOverlayKey&, const CaptureOverlayKey&) = default;
};

} // namespace quorvel
