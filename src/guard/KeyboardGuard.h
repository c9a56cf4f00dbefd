#pragma once

#include "core/triggers/KeyboardGuardCommand.h"

#include <set>

#include <xcb/xcb.h>

namespace quorvel {

// Ombril's panel chords freeze the keyboard at their press, and the panel's wait for the focus
// holds it, until ombril's own threads let it go; a thread of ombril's own does when its main
// thread stalls. A stopped process (SIGSTOP, Ctrl+Z, a debugger) runs no thread at all, and only
// another client can end its grabs: this one, in a process of its own. Once ombril is found
// stopped (see KeyboardGuardWatch), the guard unmaps the windows that hold its active grabs and
// ends the connection whose passive grabs freeze the keyboard. Ombril makes a new connection when
// it runs again.
class KeyboardGuard {
public:
    explicit KeyboardGuard(xcb_connection_t* connection);

    void take(const KeyboardGuardCommand& command);
    void letGo();

private:
    xcb_connection_t* m_connection;
    std::set<std::uint32_t> m_connectionsToEnd;
    std::set<std::uint32_t> m_windowsToUnmap;
};

} // namespace quorvel
