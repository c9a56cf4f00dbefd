#pragma once

#include <QtGlobal>

#include <functional>

namespace quorvel {

// Between the panel's trigger and the moment the window manager focuses the panel, the keys
// the user types belong to the panel. The panel names its window here while it waits for the
// focus; the hotkey service, which holds the keyboard from the chord's press on, hands every
// key of that moment to the window and lets the keyboard go when the wait ends. One object is
// shared by the two. Main thread.
class X11KeyboardHandoff {
public:
    // The panel's window waits for the focus.
    void begin(quint32 window) { m_window = window; }
    // The window has the focus or was hidden.
    void end();
    // The window that waits, 0 when none.
    quint32 window() const { return m_window; }

    // Called once each time a wait ends.
    void setEndObserver(std::function<void()> observer) { m_endObserver = std::move(observer); }

    // The panel's own grab of the keyboard keeps every passive grab from firing, the service's
    // chords among them: the keys that grab catches (xcb key events) are offered to the service,
    // which takes a chord, as if its grab had caught it, and leaves every other key.
    void setKeyTaker(std::function<bool(void* keyEvent)> taker) { m_keyTaker = std::move(taker); }
    // True when the key was a chord and was handled as one.
    bool offerKey(void* keyEvent) const { return m_keyTaker && m_keyTaker(keyEvent); }

private:
    quint32 m_window = 0;
    std::function<void()> m_endObserver;
    std::function<bool(void* keyEvent)> m_keyTaker;
};

} // namespace quorvel
