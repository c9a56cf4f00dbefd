#pragma once

#include "core/triggers/ModifierFlags.h"

#include <QSet>

#include <functional>

namespace quorvel {

// What the menu pre-freeze watches of the desktop: every pointer-button release and every
// change of the held modifiers, wherever the focus is and whoever holds the grabs; key presses
// with their physical key codes; the open menus and pop-ups of the frontmost application, and
// whether any other client has one open (the window manager's root menu, a menu of a window in
// the back); and whether another client holds the keyboard (an open menu does, so the global
// keys cannot fire).
class TransientCaptureInput {
public:
    struct Handlers {
        std::function<void()> buttonReleased;
        std::function<void(ModifierFlagWord flags)> flagsChanged;
        std::function<void(quint32 keyCode)> keyPressed; // not modifier keys
    };

    virtual ~TransientCaptureInput() = default;
    // False where the session offers no such events.
    virtual bool start(Handlers handlers) = 0;
    virtual void stop() = 0;
    virtual QSet<quint32> currentTransientWindowIDs() = 0;
    virtual bool otherMenuOpen() = 0;
    virtual bool keyboardGrabbedElsewhere() = 0;

protected:
    TransientCaptureInput() = default;
    TransientCaptureInput(const TransientCaptureInput&) = default;
    TransientCaptureInput& operator=(const TransientCaptureInput&) = default;
};

// Off X11: nothing is watched, no menu is ever seen.
class UnavailableTransientCaptureInput final : public TransientCaptureInput {
public:
    bool start(Handlers) override { return false; }
    void stop() override { }
    QSet<quint32> currentTransientWindowIDs() override { return {}; }
    bool otherMenuOpen() override { return false; }
    bool keyboardGrabbedElsewhere() override { return false; }
};

} // namespace quorvel
