#include "platform/x11/X11FocusReturner.h"

#include <QGuiApplication>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

namespace quorvel {
namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> own(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

bool processIsGone(qint64 processId)
{
    return processId > 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

} // namespace

std::unique_ptr<FocusReturning> X11FocusReturner::create()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::make_unique<UnavailableFocusReturner>();
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return std::unique_ptr<FocusReturning>(new X11FocusReturner(connection, screen->root));
}

X11FocusReturner::X11FocusReturner(xcb_connection_t* connection, quint32 root)
    : m_connection(connection)
    , m_root(root)
{
}

quint32 X11FocusReturner::atom(const char* name) const
{
    const auto reply = own(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

QList<quint32> X11FocusReturner::cardinals(quint32 window, const char* property, quint32 type) const
{
    const auto reply = own(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return QList<quint32>(values, values + count);
}

std::optional<FocusReturnTarget> X11FocusReturner::capture()
{
    const QList<quint32> active = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.isEmpty() || active.constFirst() == XCB_WINDOW_NONE)
        return std::nullopt;
    const QList<quint32> pid = cardinals(active.constFirst(), "_NET_WM_PID", XCB_ATOM_CARDINAL);
    const qint64 processId = pid.isEmpty() ? 0 : pid.constFirst();
    if (processId == ::getpid() || processIsGone(processId))
        return std::nullopt;
    return FocusReturnTarget{processId, active.constFirst()};
}

void X11FocusReturner::restore(const FocusReturnTarget& target, double delaySeconds)
{
    // The activation runs on the thread this object lives on, the main thread.
    QMetaObject::invokeMethod(this, [this, target, delaySeconds] {
        QTimer::singleShot(static_cast<int>(delaySeconds * 1000), this, [this, target] { activate(target); });
    }, Qt::QueuedConnection);
}

void X11FocusReturner::activate(const FocusReturnTarget& target)
{
    if (processIsGone(target.processId))
        return;
    // The captured window may have closed while its application still runs: take that
    // application's topmost window instead.
    quint32 window = XCB_WINDOW_NONE;
    const QList<quint32> clients = cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    if (clients.contains(target.window)) {
        window = target.window;
    } else if (target.processId > 0) {
        const QList<quint32> stacking = cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        for (auto it = stacking.crbegin(); it != stacking.crend() && window == XCB_WINDOW_NONE; ++it) {
            const QList<quint32> pid = cardinals(*it, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            if (!pid.isEmpty() && pid.constFirst() == target.processId)
                window = *it;
        }
    }
    if (window == XCB_WINDOW_NONE)
        return;

    // Source indication 2 (a pager): window managers honour it without focus-stealing checks.
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

} // namespace quorvel
