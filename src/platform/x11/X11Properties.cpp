/*
 * Wraps a borrowed connection and a root window in small blocking queries, each waiting for the
 * server's answer. A failed request comes back as an empty value rather than an error. The EWMH
 * readers rest on the property reader, which interns the property's name first, so one such read
 * costs two round trips.
 */
#include "platform/x11/X11Properties.h"

#include "platform/x11/XcbReply.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace quorvel {

std::optional<X11Properties> X11Properties::ofApplication()
{
    // Null before the application object exists, and on platforms other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    // The root of the first screen the server lists.
    return X11Properties(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
}

std::optional<QRect> X11Properties::clientRect(xcb_window_t window) const
{
    const auto geometry
        = xcbReply(xcb_get_geometry_reply, m_connection, xcb_get_geometry(m_connection, window));
    if (!geometry)
        return std::nullopt;
    // The geometry's own x and y are relative to the parent, often a window manager's frame, so
    // the window's corner is translated to the root instead.
    const auto origin = xcbReply(xcb_translate_coordinates_reply, m_connection,
        xcb_translate_coordinates(m_connection, window, m_root, 0, 0));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QMargins X11Properties::frameExtents(xcb_window_t window) const
{
    const QList<quint32> values = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (values.size() < 4)
        return {};
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom: 1,
    // 2, 30, 4 becomes left 1, top 30, right 2, bottom 4.
    return { int(values[0]), int(values[2]), int(values[1]), int(values[3]) };
}

std::optional<QRect> X11Properties::frameRect(xcb_window_t window) const
{
    const std::optional<QRect> client = clientRect(window);
    if (!client)
        return std::nullopt;
    return client->marginsAdded(frameExtents(window));
}

xcb_window_t X11Properties::activeWindow() const
{
    const QList<quint32> active = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.isEmpty() ? xcb_window_t { XCB_WINDOW_NONE } : active.constFirst();
}

xcb_atom_t X11Properties::atom(const char* name) const
{
    // The 0 lets the server create an unknown name, so XCB_ATOM_NONE means that the request
    // failed.
    const auto reply = xcbReply(xcb_intern_atom_reply, m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

QList<quint32> X11Properties::cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const
{
    // The limit counts 32-bit units: at most 16384 bytes are read, and a longer list is cut there.
    const auto reply = xcbReply(xcb_get_property_reply, m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), type, 0, 4096));
    // A missing property has format 0. One of another type arrives without its value, which gives
    // an empty list below.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes are 3 values. They are copied before the reply is freed.
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

void X11Properties::sendToRoot(xcb_window_t window, const char* messageType, const quint32 (&data)[5]) const
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(messageType);
    std::memcpy(event.data.data32, data, sizeof data);
    // With this mask the event reaches the clients that selected either kind on the root, the
    // window manager among them.
    xcb_send_event(m_connection, 0, m_root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

} // namespace quorvel
