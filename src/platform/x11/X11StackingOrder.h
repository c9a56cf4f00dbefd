#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <xcb/xcb.h>

namespace quorvel {

// The windows of the desktop front to back as the server stacks them: the window manager's
// clients in its stacking order, with the mapped override-redirect children of the root (open
// menus, pop-ups, tooltips, which the manager never sees) and the menus the manager draws itself
// (unmanaged children of the root typed as pop-up or drop-down menus) put among them where the
// server has them. A client's place is that of its frame, the child of the root that holds it. Requests are
// sent together per level of the window tree.
class X11StackingOrder {
public:
    X11StackingOrder(xcb_connection_t* connection, xcb_window_t root);

    // `clients` bottom to top (_NET_CLIENT_LIST_STACKING). Without the root's tree, the
    // clients alone.
    QList<xcb_window_t> frontToBack(const QList<xcb_window_t>& clients) const;

private:
    QSet<xcb_atom_t> menuTypes() const;
    // Each client's index among the root's children; none for a client gone meanwhile.
    QHash<xcb_window_t, qsizetype> topLevelIndices(
        const QList<xcb_window_t>& clients, const QHash<xcb_window_t, qsizetype>& children) const;

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

} // namespace quorvel
