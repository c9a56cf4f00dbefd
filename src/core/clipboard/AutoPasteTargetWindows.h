#pragma once

#include <QtGlobal>

#include <functional>

namespace quorvel {

// The windows a paste goes into, by window id: which one is active, asking the window manager to
// activate one, noticing every change of the active window, whether the user still holds a
// modifier, and noticing when another client fetches the clipboard data this process offers.
// Main thread.
class AutoPasteTargetWindows {
public:
    virtual ~AutoPasteTargetWindows() = default;
    // 0 when no window is active.
    virtual quint32 activeWindow() const = 0;
    virtual bool exists(quint32 window) const = 0;
    // False when the request could not be sent.
    virtual bool requestActivation(quint32 window) = 0;
    // Called with the newly active window (0 for none) after every change; an empty function
    // stops observing.
    virtual void observeActiveWindow(std::function<void(quint32 window)> observer) = 0;
    // Shift, Ctrl, Alt or Super held on the keyboard right now.
    virtual bool modifiersHeld() const = 0;
    // Called each time another client asks for the content of the clipboard this process owns
    // (not for its list of types); an empty function stops observing.
    virtual void observeClipboardFetch(std::function<void()> observer) = 0;
};

// Without a window system that names the active window: nothing is active, nothing can be
// activated.
class UnavailableAutoPasteTargetWindows final : public AutoPasteTargetWindows {
public:
    quint32 activeWindow() const override { return 0; }
    bool exists(quint32) const override { return false; }
    bool requestActivation(quint32) override { return false; }
    void observeActiveWindow(std::function<void(quint32)>) override { }
    bool modifiersHeld() const override { return false; }
    void observeClipboardFetch(std::function<void()>) override { }
};

} // namespace quorvel
