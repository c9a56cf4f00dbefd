#pragma once

#include "core/triggers/KeyboardGuardCommand.h"
#include "core/triggers/ProcessSample.h"

#include <optional>
#include <set>

#include <xcb/xcb.h>

namespace quorvel {

// Ombril's panel chords freeze the keyboard at their press, and the panel's wait for the focus
// holds it, until ombril's own threads let it go; a thread of ombril's own does when its main
// thread stalls. A stopped process (SIGSTOP, Ctrl+Z, a debugger) runs no thread at all, and only
// another client can end its grabs: this one, in a process of its own. Once ombril has been seen
// stopped, and not running meanwhile, on two looks in a row, the guard unmaps the windows that
// hold its active grabs and ends the connection whose passive grabs freeze the keyboard. Ombril
// makes a new connection when it runs again. The guard acts once per stop.
class KeyboardGuard {
public:
    explicit KeyboardGuard(xcb_connection_t* connection);

    void take(const KeyboardGuardCommand& command);
    // One look at ombril; the looks come at a steady pace.
    void look(const ProcessSample& sample);

private:
    void letGo();

    xcb_connection_t* m_connection;
    std::set<std::uint32_t> m_connectionsToEnd;
    std::set<std::uint32_t> m_windowsToUnmap;
    std::optional<ProcessSample> m_lastLook;
    bool m_letGoThisStop = false;
};

} // namespace quorvel
