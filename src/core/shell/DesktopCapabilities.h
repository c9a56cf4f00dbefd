#pragma once

namespace quorvel {

// What this desktop session offers the features that elsewhere need a privacy permission. There
// is nothing to grant here: a feature works when its facility exists.
struct DesktopCapabilities {
    bool readableScreen = false; // an X11 screen whose pixels can be read (not XWayland)
    bool xtest = false; // synthetic input, for auto-paste
    bool xinput2 = false; // raw key events, for taps and priority response
    bool notificationServer = false;
    bool audioSource = false; // a sound server to record from

    // What Screen Recording and Accessibility stand for on this platform.
    bool screenRecording() const { return readableScreen; }
    bool accessibility() const { return xtest && xinput2; }
};

// Looks at the session anew on every call; nothing is cached. Main thread.
class DesktopCapabilityProbing {
public:
    virtual ~DesktopCapabilityProbing() = default;
    virtual DesktopCapabilities probe() = 0;
};

// Where no desktop session can be asked: nothing is offered.
class UnavailableDesktopCapabilityProbe final : public DesktopCapabilityProbing {
public:
    DesktopCapabilities probe() override { return {}; }
};

} // namespace quorvel
