#include "platform/x11/X11KeyboardHolder.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/X11WindowOwners.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

namespace quorvel {
namespace {

// Deeper than any toolkit nests a focused widget's window.
constexpr int deepestAncestor = 8;
// A window showing less than this much of itself on the screen (a toolkit's helper parked
// off-screen) is no menu the user sees.
constexpr int leastShown = 4;
// /proc/PID/comm holds at most this many characters of the name.
constexpr qsizetype commLength = 15;

} // namespace

QString X11KeyboardHolder::processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    const QString name = QString::fromUtf8(comm.readAll()).trimmed();
    if (name.size() < commLength)
        return name;
    // Cut short: the program's file says it whole when it can be read.
    const QString program
        = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    return program.startsWith(name) ? program : name;
}

X11KeyboardHolder::X11KeyboardHolder()
{
    if (const std::optional<X11Properties> application = X11Properties::ofApplication()) {
        m_connection = application->connection();
        m_root = application->root();
    }
}

std::optional<quint32> X11KeyboardHolder::openMenu() const
{
    if (!m_connection)
        return std::nullopt;
    const auto tree = xcbReply(xcb_query_tree_reply, m_connection, xcb_query_tree(m_connection, m_root));
    const auto rootGeometry
        = xcbReply(xcb_get_geometry_reply, m_connection, xcb_get_geometry(m_connection, m_root));
    if (!tree || !rootGeometry)
        return std::nullopt;
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    const QList<xcb_window_t> children(first, first + xcb_query_tree_children_length(tree.get()));
    QList<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> asked;
    for (const xcb_window_t child : children)
        asked.append(
            { xcb_get_window_attributes(m_connection, child), xcb_get_geometry(m_connection, child) });
    const X11Properties properties(m_connection, m_root);
    const xcb_atom_t typeAtom = properties.atom("_NET_WM_WINDOW_TYPE");
    QSet<xcb_atom_t> menuTypes;
    for (const char* name :
        { "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_MENU" })
        menuTypes.insert(properties.atom(name));
    // Front to back: the shown windows on the screen, each with whether the manager leaves it be.
    QList<std::pair<xcb_window_t, bool>> shown;
    for (qsizetype index = children.size() - 1; index >= 0; --index) {
        const auto attributes = xcbReply(xcb_get_window_attributes_reply, m_connection, asked[index].first);
        const auto geometry = xcbReply(xcb_get_geometry_reply, m_connection, asked[index].second);
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE
            || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const int right = std::min<int>(geometry->x + geometry->width, rootGeometry->width);
        const int bottom = std::min<int>(geometry->y + geometry->height, rootGeometry->height);
        if (right - std::max<int>(geometry->x, 0) < leastShown
            || bottom - std::max<int>(geometry->y, 0) < leastShown)
            continue;
        shown.append({ children[index], attributes->override_redirect != 0 });
    }
    QList<xcb_window_t> windows;
    QList<xcb_get_property_cookie_t> types;
    for (const auto& [window, unmanaged] : shown) {
        windows.append(window);
        types.append(xcb_get_property(m_connection, 0, window, typeAtom, XCB_ATOM_ATOM, 0, 8));
    }
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(m_connection).processIDs(windows);
    std::optional<quint32> menu;
    bool decided = false;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const auto reply = xcbReply(xcb_get_property_reply, m_connection, types[index]);
        if (decided)
            continue; // every reply is read, so none is left for a later question
        bool typedMenu = false;
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            typedMenu = std::any_of(
                values, values + count, [&](xcb_atom_t type) { return menuTypes.contains(type); });
        }
        // The overlay and our own badges lie above everything; our own menus are closed already.
        if (owners.value(windows[index], -1) == QCoreApplication::applicationPid())
            continue;
        // A managed window's frame on top: no menu is open above it.
        if (!shown[index].second && !typedMenu) {
            decided = true;
            continue;
        }
        if (typedMenu)
            menu = windows[index];
        decided = true;
    }
    return menu;
}

std::optional<quint32> X11KeyboardHolder::focusedWindow() const
{
    if (!m_connection)
        return std::nullopt;
    const auto focus = xcbReply(xcb_get_input_focus_reply, m_connection, xcb_get_input_focus(m_connection));
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT
        || focus->focus == m_root)
        return std::nullopt;
    return focus->focus;
}

QString X11KeyboardHolder::programOf(quint32 window) const
{
    if (!m_connection)
        return {};
    const QHash<xcb_window_t, qint64> owners = X11WindowOwners(m_connection).processIDs({ window });
    if (const auto owner = owners.constFind(window); owner != owners.cend()) {
        if (*owner == QCoreApplication::applicationPid())
            return {};
        if (const QString name = processName(*owner); !name.isEmpty())
            return name;
    }
    return classOf(window);
}

QString X11KeyboardHolder::classOf(xcb_window_t window) const
{
    // A focused widget's window rarely names its program: its top-level window does.
    for (int depth = 0; depth <= deepestAncestor && window != XCB_WINDOW_NONE && window != m_root; ++depth) {
        const auto classes = xcbReply(xcb_get_property_reply, m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64));
        if (classes && xcb_get_property_value_length(classes.get()) > 0) {
            // "instance\0Class\0": the class names the program.
            const QList<QByteArray> names
                = QByteArray(static_cast<const char*>(xcb_get_property_value(classes.get())),
                    xcb_get_property_value_length(classes.get()))
                      .split('\0');
            if (names.size() > 1 && !names[1].isEmpty())
                return QString::fromLocal8Bit(names[1]);
        }
        const auto tree = xcbReply(xcb_query_tree_reply, m_connection, xcb_query_tree(m_connection, window));
        window = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    return {};
}

} // namespace quorvel
