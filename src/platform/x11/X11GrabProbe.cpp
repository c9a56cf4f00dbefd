/*
 * Builds one line of text on who may be holding the input devices. describe() tries to grab the
 * keyboard, then the pointer, ending each grab that succeeds, and puts both statuses into words.
 * It then adds the unmanaged windows of other processes and the window with the input focus, both
 * written out by ownedWindow().
 */
#include "platform/x11/X11GrabProbe.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyboardHolder.h"
#include "platform/x11/X11StackingOrder.h"
#include "platform/x11/X11WindowOwners.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>

namespace quorvel {
namespace {

// Enough to name a menu and its open submenus.
constexpr qsizetype shownMenus = 3;

QString statusName(std::optional<quint8> status)
{
    // 0xff matches none of the statuses below, so a missing reply ends in the default case, as an
    // unknown status would.
    switch (status.value_or(0xff)) {
    case XCB_GRAB_STATUS_SUCCESS:
        return QStringLiteral("Success");
    case XCB_GRAB_STATUS_ALREADY_GRABBED:
        return QStringLiteral("AlreadyGrabbed");
    case XCB_GRAB_STATUS_INVALID_TIME:
        return QStringLiteral("InvalidTime");
    case XCB_GRAB_STATUS_NOT_VIEWABLE:
        return QStringLiteral("NotViewable");
    case XCB_GRAB_STATUS_FROZEN:
        return QStringLiteral("Frozen");
    default:
        return QStringLiteral("no answer");
    }
}

} // namespace

std::unique_ptr<X11GrabProbe> X11GrabProbe::create()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11GrabProbe>(new X11GrabProbe(std::move(connection)));
}

X11GrabProbe::X11GrabProbe(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
}

X11GrabProbe::~X11GrabProbe() = default;

QString X11GrabProbe::describe(quint32 window) const
{
    xcb_connection_t* c = m_connection->get();
    const xcb_window_t root = m_connection->rootWindow();
    // Waiting for the reply here lets a granted keyboard grab be ended before the pointer is
    // tried. Both modes are asynchronous, so even a granted grab freezes no events.
    const auto keyboard = xcbReply(xcb_grab_keyboard_reply, c,
        xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // The event mask is 0: the grab is wanted for its status, not for pointer events.
    const auto pointer = xcbReply(xcb_grab_pointer_reply, c,
        xcb_grab_pointer(
            c, 0, window, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME));
    if (pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    // The pointer's ungrab may still be buffered; sending it before the window lookups below keeps
    // a granted grab short.
    xcb_flush(c);
    QString text = QStringLiteral("keyboard %1, pointer %2")
                       .arg(statusName(keyboard ? std::optional<quint8>(keyboard->status) : std::nullopt),
                           statusName(pointer ? std::optional<quint8>(pointer->status) : std::nullopt));
    // Unmanaged windows only: the clients' own are left out.
    const QList<xcb_window_t> menus = X11StackingOrder(c, root).frontToBack({});
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(c).processIDs(menus);
    QStringList onTop;
    for (const xcb_window_t menu : menus) {
        // A window without a known owner yields 0, which is never our own pid, so it is listed
        // too. Of five matching windows, the first three from the front are named.
        if (owners.value(menu) != QCoreApplication::applicationPid() && onTop.size() < shownMenus)
            onTop.append(ownedWindow(menu));
    }
    if (!onTop.isEmpty())
        text += QStringLiteral("; unmanaged windows on top: ") + onTop.join(QStringLiteral(", "));
    const auto focus = xcbReply(xcb_get_input_focus_reply, c, xcb_get_input_focus(c));
    // The focus can also be None or PointerRoot, which are no real windows and read as 0x0 and
    // 0x1.
    if (focus)
        text += QStringLiteral("; input focus ") + ownedWindow(focus->focus);
    return text;
}

QString X11GrabProbe::ownedWindow(quint32 window) const
{
    // Hexadecimal, as X tools print window ids: 42 becomes 0x2a.
    const QString id = QStringLiteral("0x") + QString::number(window, 16);
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(m_connection->get()).processIDs({ window });
    if (!owners.contains(window))
        return id;
    const qint64 pid = owners.value(window);
    const QString name = X11KeyboardHolder::processName(pid);
    return QStringLiteral("%1 of %2 (pid %3)").arg(id, name.isEmpty() ? QStringLiteral("?") : name).arg(pid);
}

} // namespace quorvel
