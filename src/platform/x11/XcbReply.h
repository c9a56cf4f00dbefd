#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorvel {

// libxcb hands over replies, errors, events and key code lists allocated with malloc; the
// receiver must give them back with free().
struct XcbFree {
    void operator()(void* allocation) const { std::free(allocation); }
};

template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// Owns what libxcb returned (null stays null).
template <typename T> XcbReply<T> xcbReply(T* allocation)
{
    return XcbReply<T>(allocation);
}

// Waits for the reply to `cookie`, e.g. `xcbReply(xcb_get_geometry_reply, c, xcb_get_geometry(c, w))`.
// Null when the request failed; the error itself is dropped.
template <typename T, typename Cookie>
XcbReply<T> xcbReply(T* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
    xcb_connection_t* connection, Cookie cookie)
{
    return XcbReply<T>(reply(connection, cookie, nullptr));
}

} // namespace quorvel
