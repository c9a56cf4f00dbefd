#include "platform/x11/X11Properties.h"

#include "platform/x11/XcbReply.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace quorvel {

std::optional<X11Properties> X11Properties::ofApplication()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    return X11Properties(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
}

xcb_atom_t X11Properties::atom(const char* name) const
{
    const auto reply = xcbReply(xcb_intern_atom_reply, m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

QList<quint32> X11Properties::cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const
{
    const auto reply = xcbReply(xcb_get_property_reply, m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), type, 0, 4096));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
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
    xcb_send_event(m_connection, 0, m_root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

} // namespace quorvel
