/*
 * Places a window by sending requests to the window manager through the root window. The call
 * first gathers the window, its owning process, its client rectangle and its decoration sizes,
 * then works out the area free for windows, from which a pure geometry function picks the target
 * frame. If the window, its rectangle or a usable area is missing, it ends before any message is
 * sent. Otherwise two requests go out in a fixed order, out of the maximized state first and then
 * to the new rectangle.
 */
#include "platform/x11/X11WindowArranger.h"

#include "core/windows/DesktopPixels.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QGuiApplication>

#include <memory>
#include <unistd.h>

namespace quorvel {

std::optional<QRect> X11WindowArranger::targetFrame(
    Arrangement arrangement, const std::optional<QRect>& visibleArea, QSize current)
{
    if (!visibleArea || visibleArea->isEmpty())
        return std::nullopt;
    const QRect& area = *visibleArea;
    // Rounds down, and the right half takes the remainder, so the halves meet without a gap: a
    // width of 1367 gives 683 on the left and 684 on the right.
    const int half = area.width() / 2;
    switch (arrangement) {
    case Arrangement::leftHalf:
        return QRect(area.x(), area.y(), half, area.height());
    case Arrangement::rightHalf:
        return QRect(area.x() + half, area.y(), area.width() - half, area.height());
    case Arrangement::maximize:
        return area;
    case Arrangement::center: {
        // Each dimension is limited separately: in a 1920x1040 area a 2500x600 window becomes
        // 1920x600, centred with 220 pixels above and below.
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
    // The property holds four numbers per desktop, so desktop 2 uses elements 8 to 11 and needs at
    // least 12 in the list. A shorter list leaves the work area unset and the monitor alone
    // decides.
    const qsizetype index = 4 * (desktop.isEmpty() ? 0 : desktop.constFirst());
    std::optional<QRect> workArea;
    if (areas.size() >= index + 4)
        workArea
            = QRect(int(areas[index]), int(areas[index + 1]), int(areas[index + 2]), int(areas[index + 3]));
    const DesktopPixels screens = DesktopPixels::ofScreens();
    // A frame whose centre lies on no monitor falls back to the primary screen. That index comes
    // from Qt's screen list but is used in displays(), so both must keep the same order.
    qsizetype monitor = screens.displayAtPixel(frame.center());
    if (monitor < 0)
        monitor = QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen());
    if (monitor < 0 || monitor >= screens.displays().size())
        return workArea;
    const QRect pixels = screens.displays().at(monitor).devicePixels();
    // With a work area of 3840x1040 at (0, 40) over two 1920x1080 monitors, a window on the right
    // one gets 1920x1040 at (1920, 40). An empty intersection makes targetFrame return nothing.
    return workArea ? workArea->intersected(pixels) : pixels;
}

X11WindowArranger::Outcome X11WindowArranger::arrange(Arrangement arrangement, quint32 window) const
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return Outcome::noWindow;
    if (window == 0)
        window = x11->activeWindow();
    if (window == XCB_WINDOW_NONE)
        return Outcome::noWindow;
    const QList<quint32> owner = x11->cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    if (!owner.isEmpty() && owner.constFirst() == quint32(::getpid()))
        return Outcome::noWindow; // our own panel is never the target
    const std::optional<QRect> client = x11->clientRect(window);
    if (!client)
        return Outcome::noWindow;
    const QMargins extents = x11->frameExtents(window);
    const QRect frame = client->marginsAdded(extents);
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
    // The first word is 1 | 0xF00 | 0x2000 = 0x2F01. The decorations come off the size only: a
    // 960x1040 target with extents of 5 left, 5 right, 30 top and 5 bottom asks for a 950x1005
    // client. Extents larger than the target still leave a size of 1.
    x11->sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
        { northWestGravity | allFourValues | (sourceIsPager << 12), quint32(target->x()),
            quint32(target->y()), quint32(std::max(1, target->width() - extents.left() - extents.right())),
            quint32(std::max(1, target->height() - extents.top() - extents.bottom())) });
    return Outcome::arranged;
}

bool X11WindowArranger::arrange(WindowArrangement arrangement, quint32 window)
{
    // Indexed by the numeric value of WindowArrangement, so this order must follow that enum's,
    // and a new value there needs an entry here.
    static constexpr Arrangement placements[]
        = { Arrangement::leftHalf, Arrangement::rightHalf, Arrangement::maximize, Arrangement::center };
    return arrange(placements[static_cast<int>(arrangement)], window) == Outcome::arranged;
}

} // namespace quorvel
