/*
 * Types one Escape into the X server over a connection the object owns. create() hands out an
 * object only once that connection is open and the server has confirmed XTEST, so tap() can send
 * its key events without checking either again.
 */
#include "platform/x11/X11EscapeKeyTap.h"

#include "platform/x11/X11Connection.h"

#include <xcb/xtest.h>

namespace quorvel {
namespace {
constexpr xcb_keysym_t escapeTapKeysym = 0xff1b;
} // namespace

std::unique_ptr<X11EscapeKeyTap> X11EscapeKeyTap::create()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    // The reply belongs to xcb's own cache for the connection, so it must not be freed here.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection->get(), &xcb_test_id);
    if (!extension || !extension->present)
        return nullptr;
    return std::unique_ptr<X11EscapeKeyTap>(new X11EscapeKeyTap(std::move(connection)));
}

X11EscapeKeyTap::X11EscapeKeyTap(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
}

X11EscapeKeyTap::~X11EscapeKeyTap() = default;

std::optional<quint32> X11EscapeKeyTap::tap()
{
    // Mapping changes that arrived since the last tap refresh the table first.
    m_connection->drain();
    const xcb_keycode_t escape = m_connection->keycodeOf(escapeTapKeysym);
    // XCB_NO_SYMBOL is 0 and X keycodes start at 8, so it never collides with a real key.
    if (escape == XCB_NO_SYMBOL)
        return std::nullopt;
    xcb_connection_t* connection = m_connection->get();
    const xcb_window_t root = m_connection->rootWindow();
    xcb_test_fake_input(connection, XCB_KEY_PRESS, escape, XCB_CURRENT_TIME, root, 0, 0, XCB_NONE);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, escape, XCB_CURRENT_TIME, root, 0, 0, XCB_NONE);
    // xcb only buffers the two requests; without the flush they could sit here until something
    // else is sent.
    xcb_flush(connection);
    return escape;
}

} // namespace quorvel
