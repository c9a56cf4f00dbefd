/*
 * Puts a window on all desktops by writing two properties on it and then sending the same two
 * wishes to the root as messages, flushed together at the end.
 */
#include "platform/x11/X11StickyWindows.h"

namespace quorvel {
namespace {
constexpr quint32 allDesktops = 0xFFFFFFFF;
// The action in a _NET_WM_STATE message: 0 removes, 1 adds, 2 toggles.
constexpr quint32 addState = 1;
constexpr quint32 sourceApplication = 1;
} // namespace

std::shared_ptr<StickyWindows> X11StickyWindows::create()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return std::make_shared<UnavailableStickyWindows>();
    return std::shared_ptr<StickyWindows>(new X11StickyWindows(*x11));
}

void X11StickyWindows::makeSticky(quint64 window)
{
    const auto id = static_cast<xcb_window_t>(window);
    if (id == 0)
        return;
    xcb_connection_t* connection = m_x11.connection();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, m_x11.atom("_NET_WM_DESKTOP"),
        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // Appended: the toolkit's own state update at the map keeps what it finds.
    const xcb_atom_t sticky = m_x11.atom("_NET_WM_STATE_STICKY");
    // Without this test a repeated call would append the atom again each time.
    if (!m_x11.cardinals(id, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(sticky))
        xcb_change_property(
            connection, XCB_PROP_MODE_APPEND, id, m_x11.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &sticky);
    m_x11.sendToRoot(id, "_NET_WM_DESKTOP", { allDesktops, sourceApplication, 0, 0, 0 });
    // The fields are the action, a first and a second state (0 for none), and the source of the
    // request.
    m_x11.sendToRoot(id, "_NET_WM_STATE", { addState, sticky, 0, sourceApplication, 0 });
    xcb_flush(connection);
}

} // namespace quorvel
