#pragma once

#include "core/triggers/KeyboardGuardWatch.h"

#include <cstdint>

#include <xcb/xcb.h>

namespace quorvel {

// What the guard hears from the X server, all of which wakes it: every key press (XInput 2.2 raw
// key events reach the root window whatever grab holds the keyboard, a frozen one too) and the
// start and end of keyboard grabs on the root window and on the windows it is told to watch (the
// focus events a grab brings, of mode Grab and Ungrab). Nothing else is asked for, so an idle
// desktop sends nothing.
class DesktopInput {
public:
    explicit DesktopInput(xcb_connection_t* connection);

    // Without XInput 2.2 no key press is heard: the guard can only look at a steady pace.
    bool hearsKeyPresses() const { return m_inputOpcode != 0; }
    void watchGrabsOn(xcb_window_t window);
    // Reads every event waiting and passes the grabs on to `watch`; whether a look is due now (a
    // key was pressed or a grab began).
    bool read(KeyboardGuardWatch& watch, KeyboardGuardWatch::Clock::time_point now);

private:
    bool selectKeyPresses();

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::uint8_t m_inputOpcode = 0;
};

} // namespace quorvel
