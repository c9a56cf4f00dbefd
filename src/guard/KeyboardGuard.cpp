#include "guard/KeyboardGuard.h"

namespace quorvel {

KeyboardGuard::KeyboardGuard(xcb_connection_t* connection)
    : m_connection(connection)
{
}

void KeyboardGuard::take(const KeyboardGuardCommand& command)
{
    switch (command.kind) {
    case KeyboardGuardCommand::Kind::kill:
        m_connectionsToEnd.insert(command.id);
        return;
    case KeyboardGuardCommand::Kind::unmap:
        m_windowsToUnmap.insert(command.id);
        return;
    case KeyboardGuardCommand::Kind::forget:
        // Once its connection is closed, an id may come back to another client: never act on it.
        m_connectionsToEnd.erase(command.id);
        m_windowsToUnmap.erase(command.id);
        return;
    }
}

void KeyboardGuard::letGo()
{
    // An active grab ends when its window stops being viewable. A window unmapped without need
    // is mapped again by ombril before its next grab.
    for (const std::uint32_t window : m_windowsToUnmap)
        xcb_unmap_window(m_connection, window);
    // A passive grab's freeze belongs to its connection: only closing that connection ends it,
    // whether or not a chord was pressed. Those connections serve the chords alone. Once ended,
    // a connection's ids may go to the next client that connects: they are not used again.
    for (const std::uint32_t resource : m_connectionsToEnd)
        xcb_kill_client(m_connection, resource);
    m_connectionsToEnd.clear();
    xcb_flush(m_connection);
}

} // namespace quorvel
