/*
 * Finds out whether the keyboard can be grabbed by grabbing it on the root window over a
 * connection opened for this call, then releasing it and closing.
 */
#include "x11/kit/KeyboardProbe.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace x11kit {

bool keyboardIsFree()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection,
        xcb_grab_keyboard(
            connection, 0, screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool isFree = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    // This round trip returns only once the server has handled the ungrab sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return isFree;
}

} // namespace x11kit
