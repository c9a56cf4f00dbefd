#include "platform/x11/X11DisplayProbe.h"

#include <xcb/xcb.h>

namespace quorvel {

bool X11DisplayProbe::answers(const QString& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
    // xcb_connect never returns null: a failure is a connection in an error state.
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

} // namespace quorvel
