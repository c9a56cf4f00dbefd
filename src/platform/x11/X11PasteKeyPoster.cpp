/*
 * Types Ctrl+V by faking four key events through XTEST on an X connection of its own. Key codes
 * are looked up anew for each keystroke, and nothing is sent when the extension or either key is
 * missing; the caller is not told.
 */
#include "platform/x11/X11PasteKeyPoster.h"

#include "platform/x11/X11Connection.h"

#include <xcb/xtest.h>

namespace quorvel {
namespace {
constexpr xcb_keysym_t controlLeftKeysym = 0xffe3;
constexpr xcb_keysym_t lowerVKeysym = 0x0076;

} // namespace

std::unique_ptr<X11PasteKeyPoster> X11PasteKeyPoster::create()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11PasteKeyPoster>(new X11PasteKeyPoster(std::move(connection)));
}

X11PasteKeyPoster::X11PasteKeyPoster(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
}

X11PasteKeyPoster::~X11PasteKeyPoster() = default;

bool X11PasteKeyPoster::isAccessibilityTrusted() const
{
    // The first call may wait for the server, later ones read xcb's cache. The reply belongs to
    // the connection and must not be freed.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection->get(), &xcb_test_id);
    return extension && extension->present;
}

void X11PasteKeyPoster::postPasteKeystroke()
{
    if (!isAccessibilityTrusted())
        return;
    // Mapping changes that arrived since the last keystroke refresh the table first.
    m_connection->drain();
    xcb_connection_t* connection = m_connection->get();
    const xcb_keycode_t control = m_connection->keycodeOf(controlLeftKeysym);
    const xcb_keycode_t v = m_connection->keycodeOf(lowerVKeysym);
    // Checked before the first press, so a layout without a v cannot leave Control held down.
    if (control == XCB_NO_SYMBOL || v == XCB_NO_SYMBOL)
        return;
    const xcb_window_t root = m_connection->rootWindow();
    const auto send = [&](uint8_t type, xcb_keycode_t keycode) {
        // The time argument is a delay here: XCB_CURRENT_TIME is 0, so without waiting.
        xcb_test_fake_input(connection, type, keycode, XCB_CURRENT_TIME, root, 0, 0, XCB_NONE);
    };
    // Control goes down first and up last, so that V is pressed and released with the modifier on.
    send(XCB_KEY_PRESS, control);
    send(XCB_KEY_PRESS, v);
    send(XCB_KEY_RELEASE, v);
    send(XCB_KEY_RELEASE, control);
    xcb_flush(connection);
}

} // namespace quorvel
