/*
 * Builds the list of windows on the X server, front to back, with geometry, owner, type, state and
 * opacity. It runs in two passes over the stacking list: the first sends the requests for each
 * window, the second collects the answers in the same order, so the waiting is shared rather than
 * repeated per window. Frames are computed in device pixels and then converted to the toolkit's
 * coordinates. Windows that name no process are looked up in one further batch, and the result can
 * be turned into overlay candidates using the application's screens.
 */
#include "platform/x11/X11WindowList.h"

#include "core/capture/ScreenCoordinateConverter.h"
#include "core/windows/DesktopPixels.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11StackingOrder.h"
#include "platform/x11/X11WindowOwners.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <array>

namespace quorvel {
namespace {

// The requests of one window, sent before any answer is read.
struct Pending {
    xcb_window_t window = 0;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    // Filled by position from propertyNames, and read back by the same index.
    std::array<xcb_get_property_cookie_t, 5> properties; // pid, types, states, opacity, extents
};

// The order is a contract with windows(): index 0 is read as the process, 1 as types, 2 as states,
// 3 as opacity and 4 as frame extents. Move an entry and the reads there must move too.
constexpr std::array<const char*, 5> propertyNames { "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
    "_NET_WM_WINDOW_OPACITY", "_NET_FRAME_EXTENTS" };

QList<quint32> values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const auto reply = xcbReply(xcb_get_property_reply, connection, cookie);
    // A property that is not set comes back with format 0, so it gives an empty list just as a
    // failed request does.
    if (!reply || reply->format != 32)
        return {};
    const auto* first = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values.
    return QList<quint32>(first, first + xcb_get_property_value_length(reply.get()) / 4);
}

// Turns atoms into their names, remembering each for the life of the object. Windows share a small
// set of types and states, so a listing pays one round trip per distinct atom instead of one per
// use.
class AtomNames {
public:
    explicit AtomNames(xcb_connection_t* connection)
        : m_connection(connection)
    {
    }
    QList<QString> names(const QList<quint32>& atoms)
    {
        QList<QString> result;
        for (const quint32 atom : atoms) {
            if (!m_names.contains(atom)) {
                const auto reply
                    = xcbReply(xcb_get_atom_name_reply, m_connection, xcb_get_atom_name(m_connection, atom));
                // A failed lookup is stored as an empty name, so it is not asked again and the
                // result keeps one entry per atom.
                m_names.insert(atom,
                    reply ? QString::fromLatin1(
                        xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                          : QString());
            }
            result.append(m_names.value(atom));
        }
        return result;
    }

private:
    xcb_connection_t* m_connection;
    QHash<quint32, QString> m_names;
};

} // namespace

X11WindowList::X11WindowList()
{
    // The connection is borrowed and never closed here, so it must outlive this object. Without
    // one the pointer stays null and windows() returns an empty list.
    if (const std::optional<X11Properties> application = X11Properties::ofApplication()) {
        m_connection = application->connection();
        m_root = application->root();
    }
}

X11WindowList::X11WindowList(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
}

QList<CaptureWindowListing::Window> X11WindowList::windows() const
{
    if (!m_connection)
        return {};
    const X11Properties properties(m_connection, m_root);
    const QList<xcb_window_t> stacking
        = X11StackingOrder(m_connection, m_root)
              .frontToBack(properties.cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW));
    std::array<xcb_atom_t, 5> atoms {};
    // Resolved once before the loop, because the atoms are the same for every window.
    for (size_t i = 0; i < atoms.size(); ++i)
        atoms[i] = properties.atom(propertyNames[i]);
    QList<Pending> pending;
    for (const quint32 window : stacking) {
        Pending request { window, xcb_get_window_attributes(m_connection, window),
            xcb_get_geometry(m_connection, window),
            xcb_translate_coordinates(m_connection, window, m_root, 0, 0), {} };
        // Reads at most 64 units of four bytes, so up to 64 values of a 32-bit property. Any type
        // is accepted, and values() checks the format instead.
        for (size_t i = 0; i < atoms.size(); ++i)
            request.properties[i] = xcb_get_property(m_connection, 0, window, atoms[i], XCB_ATOM_ANY, 0, 64);
        pending.append(request);
    }
    AtomNames names(m_connection);
    // Device pixels to the toolkit's coordinates.
    const DesktopPixels desktop = DesktopPixels::ofScreens();
    QList<CaptureWindowListing::Window> listed;
    for (const Pending& request : pending) {
        // The replies are fetched before any test that could skip the window, so that no cookie of
        // a vanished window is left with its answer unread.
        const auto attributes = xcbReply(xcb_get_window_attributes_reply, m_connection, request.attributes);
        const auto geometry = xcbReply(xcb_get_geometry_reply, m_connection, request.geometry);
        const auto position = xcbReply(xcb_translate_coordinates_reply, m_connection, request.position);
        std::array<QList<quint32>, 5> read;
        for (size_t i = 0; i < read.size(); ++i)
            read[i] = values(m_connection, request.properties[i]);
        // A window gone since the list was read, or not shown, keeps its z position only.
        CaptureWindowListing::Window window;
        window.windowID = request.window;
        // The entry stays in the list, marked hidden and without a frame, which also keeps it out
        // of the process lookup at the end.
        if (!attributes || !geometry || !position || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            window.states.append(QStringLiteral("_NET_WM_STATE_HIDDEN"));
            listed.append(window);
            continue;
        }
        const QList<quint32>& extents = read[4];
        // The property's order is left, right, top, bottom. Anything but exactly four values
        // counts as no decoration.
        const int left = extents.size() == 4 ? int(extents[0]) : 0;
        const int right = extents.size() == 4 ? int(extents[1]) : 0;
        const int top = extents.size() == 4 ? int(extents[2]) : 0;
        const int bottom = extents.size() == 4 ? int(extents[3]) : 0;
        // The window's own X border is drawn around it, outside its origin and size.
        const int border = geometry->border_width;
        // The translated position is the client's inner corner, so border and decoration are
        // subtracted from it and added to the size. A client of 800x600 at (105, 130) with no
        // border and extents 5, 5, 30, 5 has a frame of 810x635 at (100, 100).
        const QRectF frame(position->dst_x - border - left, position->dst_y - border - top,
            geometry->width + 2 * border + left + right, geometry->height + 2 * border + top + bottom);
        window.frame = desktop.fromDevice(frame);
        if (!read[0].isEmpty())
            window.processID = qint64(read[0].first());
        window.types = names.names(read[1]);
        window.states = names.names(read[2]);
        window.overrideRedirect = attributes->override_redirect;
        window.inputOnly = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        // The full 32-bit range maps to 0 through 1, so 0x7FFFFFFF is about one half. When the
        // property is absent the default of the window entry stands.
        if (!read[3].isEmpty())
            window.opacity = double(read[3].first()) / double(0xFFFFFFFFu);
        listed.append(window);
    }
    // Needs the finished list, because it picks windows by the frames and processes set above.
    nameUnnamedProcesses(listed);
    return listed;
}

void X11WindowList::nameUnnamedProcesses(QList<CaptureWindowListing::Window>& windows) const
{
    // Menus seldom set _NET_WM_PID; this process's own must still be known as its own.
    QList<xcb_window_t> unnamed;
    for (const CaptureWindowListing::Window& window : windows) {
        if (!window.processID && !window.frame.isEmpty())
            unnamed.append(window.windowID);
    }
    if (unnamed.isEmpty())
        return;
    // One call for all of them, so the lookup can send its requests together.
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(m_connection).processIDs(unnamed);
    for (CaptureWindowListing::Window& window : windows) {
        // A process the window stated itself is kept, and a window without an answer stays
        // unnamed.
        if (const auto it = owners.constFind(window.windowID); !window.processID && it != owners.cend())
            window.processID = *it;
    }
}

QList<CaptureOverlayWindowCandidate> X11WindowList::windowCandidates() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRectF> geometries;
    // Index into the geometries built below, in the same screen order. It stays 0 when no screen
    // matches the primary one.
    qsizetype primary = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        geometries.append(QRectF(screens.at(i)->geometry()));
        if (screens.at(i) == QGuiApplication::primaryScreen())
            primary = i;
    }
    return CaptureWindowListing::candidates(windows(), QCoreApplication::applicationPid(),
        ScreenCoordinateConverter::forScreens(geometries, primary), geometries);
}

} // namespace quorvel
