/*
 * Opens a separate X connection and feeds its events to a handler from Qt's event loop. A socket
 * notifier calls drain() when data arrives; that empties the queue, keeps the key table current
 * and sends out whatever the handlers requested. When the connection breaks, the notifier is
 * switched off and the broken handler is queued.
 */
#include "platform/x11/X11Connection.h"

#include "platform/x11/XcbReply.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace quorvel {

std::unique_ptr<X11Connection> X11Connection::open()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        // xcb_connect() hands back an object even when it fails, and that object still has to be
        // released.
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display string picks the screen: number 1 steps once, to the second root. Running out of
    // screens counts as a failure to open.
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(connection, screens.data));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_screen_t* screen)
    : m_connection(connection)
    , m_screen(screen)
    , m_keySymbols(xcb_key_symbols_alloc(connection))
    , m_notifier(
          std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { drain(); });
}

X11Connection::~X11Connection()
{
    // The notifier watches the descriptor that xcb_disconnect() closes, so it must go first.
    m_notifier.reset();
    xcb_key_symbols_free(m_keySymbols);
    xcb_disconnect(m_connection);
}

unsigned X11Connection::rootWindow() const
{
    return m_screen->root;
}

xcb_keycode_t X11Connection::keycodeOf(xcb_keysym_t keysym) const
{
    const XcbReply<xcb_keycode_t> codes = xcbReply(xcb_key_symbols_get_keycode(m_keySymbols, keysym));
    return codes ? codes.get()[0] : XCB_NO_SYMBOL;
}

void X11Connection::drain()
{
    while (const XcbReply<xcb_generic_event_t> event = xcbReply(xcb_poll_for_event(m_connection))) {
        // The table is refreshed before the handler runs, so a handler that calls keycodeOf() on
        // this event already sees the new mapping.
        if ((event->response_type & ~0x80) == XCB_MAPPING_NOTIFY)
            xcb_refresh_keyboard_mapping(
                m_keySymbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event.get()));
        if (m_handler)
            m_handler(event.get());
    }
    xcb_flush(m_connection);
    // A broken connection reads as endlessly readable: stop watching it rather than spin. Its
    // owner hears of it once this call is over, since it may well replace this object.
    if (xcb_connection_has_error(m_connection) && m_notifier->isEnabled()) {
        // Disabling the notifier also makes the isEnabled() test fail from now on, which keeps a
        // later drain() from queueing the handler twice.
        m_notifier->setEnabled(false);
        if (m_brokenHandler)
            QMetaObject::invokeMethod(this, m_brokenHandler, Qt::QueuedConnection);
    }
}

} // namespace quorvel
