#include "platform/x11/X11ClipboardClaim.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QWindow>

namespace quorvel {

std::optional<bool> X11ClipboardClaim::applicationOwnsClipboard()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto reply = xcbReply(xcb_get_selection_owner_reply, connection,
        xcb_get_selection_owner(connection, x11->atom("CLIPBOARD")));
    if (!reply)
        return false;
    const xcb_window_t owner = reply->owner;
    // Every window this connection creates carries the connection's resource id base.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return owner != XCB_NONE && (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool X11ClipboardClaim::requestFreshServerTime()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return false;
    // Never shown: it only exists so that the property change lands on a window of Qt's.
    static QWindow* stampWindow = nullptr;
    if (!stampWindow) {
        stampWindow = new QWindow;
        stampWindow->create();
    }
    xcb_connection_t* connection = x11->connection();
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(stampWindow->winId()),
        x11->atom("_QUORVEL_SERVER_TIME"), XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(connection);
    return true;
}

} // namespace quorvel
