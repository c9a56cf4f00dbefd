#include "platform/x11/X11StackingOrder.h"

#include "platform/x11/XcbReply.h"

#include <QSet>

namespace quorvel {
namespace {

// Deeper than any window manager nests its decorations.
constexpr int deepestFrame = 8;

} // namespace

X11StackingOrder::X11StackingOrder(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
}

QList<xcb_window_t> X11StackingOrder::frontToBack(const QList<xcb_window_t>& clients) const
{
    QList<xcb_window_t> ordered(clients.crbegin(), clients.crend());
    const auto tree = xcbReply(xcb_query_tree_reply, m_connection, xcb_query_tree(m_connection, m_root));
    if (!tree)
        return ordered;
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    const QList<xcb_window_t> children(first, first + xcb_query_tree_children_length(tree.get()));
    QHash<xcb_window_t, qsizetype> indices;
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (qsizetype i = 0; i < children.size(); ++i) {
        indices.insert(children[i], i);
        cookies.append(xcb_get_window_attributes(m_connection, children[i]));
    }
    const QSet<xcb_window_t> managed(clients.cbegin(), clients.cend());
    QList<qsizetype> unmanaged; // indices of the shown override-redirect children, bottom to top
    for (qsizetype i = 0; i < children.size(); ++i) {
        const auto attributes = xcbReply(xcb_get_window_attributes_reply, m_connection, cookies[i]);
        if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && !managed.contains(children[i]))
            unmanaged.append(i);
    }
    const QHash<xcb_window_t, qsizetype> placed = topLevelIndices(clients, indices);
    QList<xcb_window_t> merged;
    qsizetype next = unmanaged.size() - 1;
    for (const xcb_window_t client : ordered) {
        if (const auto it = placed.constFind(client); it != placed.cend()) {
            for (; next >= 0 && unmanaged[next] > *it; --next)
                merged.append(children[unmanaged[next]]);
        }
        merged.append(client);
    }
    for (; next >= 0; --next)
        merged.append(children[unmanaged[next]]);
    return merged;
}

QHash<xcb_window_t, qsizetype> X11StackingOrder::topLevelIndices(
    const QList<xcb_window_t>& clients, const QHash<xcb_window_t, qsizetype>& children) const
{
    QHash<xcb_window_t, qsizetype> placed;
    QHash<xcb_window_t, xcb_window_t> climbing; // client → the ancestor reached so far
    for (const xcb_window_t client : clients)
        climbing.insert(client, client);
    for (int depth = 0; depth <= deepestFrame && !climbing.isEmpty(); ++depth) {
        QList<std::pair<xcb_window_t, xcb_query_tree_cookie_t>> asked;
        for (auto it = climbing.cbegin(); it != climbing.cend(); ++it) {
            if (const auto child = children.constFind(it.value()); child != children.cend())
                placed.insert(it.key(), *child);
            else
                asked.append({ it.key(), xcb_query_tree(m_connection, it.value()) });
        }
        climbing.clear();
        for (const auto& [client, cookie] : asked) {
            const auto reply = xcbReply(xcb_query_tree_reply, m_connection, cookie);
            if (reply && reply->parent != XCB_WINDOW_NONE && reply->parent != m_root)
                climbing.insert(client, reply->parent);
        }
    }
    return placed;
}

} // namespace quorvel
