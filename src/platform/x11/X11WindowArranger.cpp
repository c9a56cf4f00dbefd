#include "platform/x11/X11WindowArranger.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <unistd.h>

namespace quorvel {

namespace {

struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The client window's rectangle on the root window, or nothing when the window is gone.
std::optional<QRect> clientGeometry(const X11Properties& x11, xcb_window_t window)
{
    xcb_connection_t* connection = x11.connection();
    const auto geometry = xcbReply(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, window));
    if (!geometry)
        return std::nullopt;
    const auto origin = xcbReply(xcb_translate_coordinates_reply, connection,
        xcb_translate_coordinates(connection, window, x11.root(), 0, 0));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

FrameExtents frameExtents(const X11Properties& x11, xcb_window_t window)
{
    const QList<quint32> values = x11.cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (values.size() < 4)
        return {};
    return { int(values[0]), int(values[1]), int(values[2]), int(values[3]) };
}

} // namespace

std::optional<QRect> X11WindowArranger::targetFrame(
    Arrangement arrangement, const std::optional<QRect>& visibleArea, QSize current)
{
    if (!visibleArea || visibleArea->isEmpty())
        return std::nullopt;
    const QRect& area = *visibleArea;
    const int half = area.width() / 2;
    switch (arrangement) {
    case Arrangement::leftHalf:
        return QRect(area.x(), area.y(), half, area.height());
    case Arrangement::rightHalf:
        return QRect(area.x() + half, area.y(), area.width() - half, area.height());
    case Arrangement::maximize:
        return area;
    case Arrangement::center: {
        const QSize size = current.boundedTo(area.size());
        return QRect(area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    }
    }
    return std::nullopt;
}

std::optional<QRect> X11WindowArranger::visibleArea(const X11Properties& x11, const QRect& frame)
{
    // The work area spans all monitors; the window's own monitor bounds it.
    const QList<quint32> desktop = x11.cardinals(x11.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
    const QList<quint32> areas = x11.cardinals(x11.root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    const qsizetype index = 4 * (desktop.isEmpty() ? 0 : desktop.constFirst());
    std::optional<QRect> workArea;
    if (areas.size() >= index + 4)
        workArea
            = QRect(int(areas[index]), int(areas[index + 1]), int(areas[index + 2]), int(areas[index + 3]));
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return workArea;
    const QRect monitor(screen->geometry().topLeft() * screen->devicePixelRatio(),
        screen->geometry().size() * screen->devicePixelRatio());
    return workArea ? workArea->intersected(monitor) : monitor;
}

X11WindowArranger::Outcome X11WindowArranger::arrange(Arrangement arrangement, quint32 window) const
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return Outcome::noWindow;
    if (window == 0) {
        const QList<quint32> active = x11->cardinals(x11->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        window = active.isEmpty() ? quint32 { XCB_WINDOW_NONE } : active.constFirst();
    }
    if (window == XCB_WINDOW_NONE)
        return Outcome::noWindow;
    const QList<quint32> owner = x11->cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    if (!owner.isEmpty() && owner.constFirst() == quint32(::getpid()))
        return Outcome::noWindow; // our own panel is never the target
    const std::optional<QRect> client = clientGeometry(*x11, window);
    if (!client)
        return Outcome::noWindow;
    const FrameExtents extents = frameExtents(*x11, window);
    const QRect frame = client->adjusted(-extents.left, -extents.top, extents.right, extents.bottom);
    const std::optional<QRect> target = targetFrame(arrangement, visibleArea(*x11, frame), frame.size());
    if (!target)
        return Outcome::noWindow;

    // A maximized window ignores moves: take it out of that state first (action 0 = remove).
    constexpr quint32 removeState = 0, sourceIsPager = 2;
    x11->sendToRoot(window, "_NET_WM_STATE",
        { removeState, x11->atom("_NET_WM_STATE_MAXIMIZED_VERT"), x11->atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
            sourceIsPager, 0 });
    // North-west gravity: x and y place the frame's outer corner; width and height are the client's.
    constexpr quint32 northWestGravity = 1, allFourValues = 0xF << 8;
    x11->sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
        { northWestGravity | allFourValues | (sourceIsPager << 12), quint32(target->x()),
            quint32(target->y()), quint32(std::max(1, target->width() - extents.left - extents.right)),
            quint32(std::max(1, target->height() - extents.top - extents.bottom)) });
    return Outcome::arranged;
}

bool X11WindowArranger::arrange(WindowArrangement arrangement, quint32 window)
{
    static constexpr Arrangement placements[]
        = { Arrangement::leftHalf, Arrangement::rightHalf, Arrangement::maximize, Arrangement::center };
    return arrange(placements[static_cast<int>(arrangement)], window) == Outcome::arranged;
}

} // namespace quorvel
