#pragma once

namespace quorvel {

// Whether this process may send keystrokes into other applications right now (on X11: the
// XTEST extension is there).
class AutoPasteAccessibilityTrustChecking {
public:
    virtual ~AutoPasteAccessibilityTrustChecking() = default;
    virtual bool isAccessibilityTrusted() const = 0;
};

// Where no keystroke can be sent (no X11 session): never trusted.
class UnavailableAutoPasteTrustChecker final : public AutoPasteAccessibilityTrustChecking {
public:
    bool isAccessibilityTrusted() const override { return false; }
};

} // namespace quorvel
