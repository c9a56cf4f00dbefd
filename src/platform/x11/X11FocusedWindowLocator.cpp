/*
 * Answers with the active window's frame, or with nothing as soon as one step fails: the
 * application has no X11 connection, no window is active, the window is not viewable, or its frame
 * is empty.
 */
#include "platform/x11/X11FocusedWindowLocator.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

namespace quorvel {

std::optional<QRect> X11FocusedWindowLocator::focusedWindowFrame()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return std::nullopt;
    const xcb_window_t active = x11->activeWindow();
    if (active == XCB_WINDOW_NONE)
        return std::nullopt;
    // A window unmapped but still named (a dialog that just closed) shows nowhere.
    const auto attributes = xcbReply(xcb_get_window_attributes_reply, x11->connection(),
        xcb_get_window_attributes(x11->connection(), active));
    // Viewable also needs every ancestor mapped; a window destroyed in the meantime gives no
    // reply.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const std::optional<QRect> frame = x11->frameRect(active);
    if (!frame || frame->isEmpty())
        return std::nullopt;
    return frame;
}

} // namespace quorvel
