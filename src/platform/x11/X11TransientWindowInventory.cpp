/*
 * Lists the viewable windows of the desktop with their bounds, layer and owning process, and
 * answers questions about open menus from that list. The constructor keeps the connection, the
 * root and the type atoms; the windows themselves are asked for anew on each call. windows joins
 * the managed clients with the root's other viewable children, asks about all of them in one batch
 * and then resolves their owners. CaptureTransientWindowDetector makes the choice among them for
 * currentWindowIDs and otherMenuShown.
 */
#include "platform/x11/X11TransientWindowInventory.h"

#include "core/capture/CaptureTransientWindowDetector.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11WindowOwners.h"
#include "platform/x11/XcbReply.h"

#include <unistd.h>

namespace quorvel {
namespace {

const char* const ewmhWindowTypes[] = { "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DND", "_NET_WM_WINDOW_TYPE_NORMAL" };

// One window's answers, asked for all windows before any is read.
struct PendingWindowReplies {
    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t types;
};

} // namespace

X11TransientWindowInventory::X11TransientWindowInventory()
{
    const std::optional<X11Properties> application = X11Properties::ofApplication();
    // The connection then stays null, which the public queries test before they use it.
    if (!application)
        return;
    m_connection = application->connection();
    m_root = application->root();
    m_windowTypeAtom = application->atom("_NET_WM_WINDOW_TYPE");
    // Atom numbers are given out by the server at run time, so the way back from number to name is
    // built once here and spares a request per window later.
    for (const char* name : ewmhWindowTypes)
        m_typeNames.insert(application->atom(name), QString::fromLatin1(name));
}

// The result keeps the server's order, bottom to top. The frame of a managed client is included
// too, since only the client itself is in the managed list; windows sorts the frames out by their
// layer. The connection is not tested here, so the caller must have done so.
QList<xcb_window_t> X11TransientWindowInventory::unmanagedWindows(const QList<xcb_window_t>& managed) const
{
    const auto tree = xcbReply(xcb_query_tree_reply, m_connection, xcb_query_tree(m_connection, m_root));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    QList<xcb_window_t> all(children, children + count);
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (const xcb_window_t window : all)
        cookies.append(xcb_get_window_attributes(m_connection, window));
    QList<xcb_window_t> found;
    for (qsizetype index = 0; index < all.size(); ++index) {
        const auto attributes = xcbReply(xcb_get_window_attributes_reply, m_connection, cookies[index]);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !managed.contains(all[index]))
            found.append(all[index]);
    }
    return found;
}

QStringList X11TransientWindowInventory::typeNames(const QList<quint32>& atoms) const
{
    QStringList names;
    // An atom outside the known types gives an empty string, so the list keeps one entry per atom.
    for (const quint32 atom : atoms)
        names.append(m_typeNames.value(atom));
    return names;
}

QList<CaptureWindowDescriptor> X11TransientWindowInventory::windows() const
{
    if (!m_connection)
        return {};
    // Bottom to top in both lists; the unmanaged windows lie above every managed one.
    const X11Properties properties(m_connection, m_root);
    const QList<xcb_window_t> managed
        = properties.cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    QList<xcb_window_t> stack = managed;
    stack.append(unmanagedWindows(managed));
    QList<PendingWindowReplies> pending;
    // Walked backwards, so that the descriptors come out front to back with the unmanaged windows
    // first.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        const xcb_window_t window = *it;
        // The geometry gives a position relative to the parent, which for a framed client is the
        // frame. Translating the window's own corner to the root gives the place on screen: a
        // client at 4, 24 in a borderless frame at 100, 50 lies at 104, 74.
        pending.append(
            { window, xcb_get_window_attributes(m_connection, window), xcb_get_geometry(m_connection, window),
                xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                xcb_get_property(m_connection, 0, window, m_windowTypeAtom, XCB_ATOM_ATOM, 0, 32) });
    }
    QList<CaptureWindowDescriptor> windows;
    QList<xcb_window_t> ids;
    for (const PendingWindowReplies& p : pending) {
        // All four replies are taken before any test, so that a skipped window leaves none of them
        // waiting.
        const auto attributes = xcbReply(xcb_get_window_attributes_reply, m_connection, p.attributes);
        const auto geometry = xcbReply(xcb_get_geometry_reply, m_connection, p.geometry);
        const auto origin = xcbReply(xcb_translate_coordinates_reply, m_connection, p.origin);
        const auto types = xcbReply(xcb_get_property_reply, m_connection, p.types);
        if (!attributes || !geometry || !origin || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        QList<quint32> typeAtoms;
        // A missing or odd type property does not drop the window: it goes on with an empty list
        // of types.
        if (types && types->format == 32) {
            const auto* values = static_cast<const quint32*>(xcb_get_property_value(types.get()));
            // The length counts bytes, four to an atom, so 8 bytes give two types.
            typeAtoms = QList<quint32>(values, values + xcb_get_property_value_length(types.get()) / 4);
        }
        const std::optional<int> layer
            = CaptureTransientWindowDetector::layer(attributes->override_redirect, typeNames(typeAtoms));
        // Of the unmanaged windows only menus count: the others are the manager's frames.
        if (!layer || (*layer == 0 && !managed.contains(p.window)))
            continue;
        CaptureWindowDescriptor descriptor;
        descriptor.windowID = p.window;
        descriptor.layer = *layer;
        descriptor.bounds = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        windows.append(descriptor);
        ids.append(p.window);
    }
    // Asked once for all the windows kept; one whose process is not known keeps the descriptor's
    // default owner.
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(m_connection).processIDs(ids);
    for (CaptureWindowDescriptor& descriptor : windows) {
        if (owners.contains(descriptor.windowID))
            descriptor.ownerPID = owners.value(descriptor.windowID);
    }
    return windows;
}

std::optional<qint64> X11TransientWindowInventory::activeWindowOwnerPID() const
{
    if (!m_connection)
        return std::nullopt;
    const QList<quint32> active
        = X11Properties(m_connection, m_root).cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    // The window manager writes the none window here while no window is active, so a property that
    // is present does not yet mean an active window.
    if (active.isEmpty() || active.first() == XCB_WINDOW_NONE)
        return std::nullopt;
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(m_connection).processIDs({ active.first() });
    if (!owners.contains(active.first()))
        return std::nullopt;
    return owners.value(active.first());
}

QSet<quint32> X11TransientWindowInventory::currentWindowIDs() const
{
    if (!m_connection)
        return {};
    return CaptureTransientWindowDetector::transientWindowIDs(
        windows(), activeWindowOwnerPID(), qint64(::getpid()));
}

bool X11TransientWindowInventory::otherMenuShown() const
{
    return m_connection
        && CaptureTransientWindowDetector::otherTransientWindowShown(windows(), qint64(::getpid()));
}

} // namespace quorvel
