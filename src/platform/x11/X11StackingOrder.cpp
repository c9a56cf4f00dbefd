/*
 * Merges the window manager's clients with the pop-ups and menus that are no clients into one
 * front-to-back list. frontToBack numbers the root's children by their place in the server's
 * stacking, picks the ones to add, and lets topLevelIndices find the number of the child that
 * holds each client. The clients keep the order they were given in, and the others are slotted in
 * by comparing numbers.
 */
#include "platform/x11/X11StackingOrder.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QSet>

#include <algorithm>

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
    // The server lists children bottom to top, so a larger index is nearer the front.
    const QList<xcb_window_t> children(first, first + xcb_query_tree_children_length(tree.get()));
    QHash<xcb_window_t, qsizetype> indices;
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (qsizetype i = 0; i < children.size(); ++i) {
        indices.insert(children[i], i);
        cookies.append(xcb_get_window_attributes(m_connection, children[i]));
    }
    const QSet<xcb_window_t> managed(clients.cbegin(), clients.cend());
    QList<qsizetype> unmanaged; // indices of the shown override-redirect children, bottom to top
    // The other shown children are the manager's frames and its own menus, told by their type.
    QList<std::pair<qsizetype, xcb_get_property_cookie_t>> typed;
    const xcb_atom_t typeAtom = X11Properties(m_connection, m_root).atom("_NET_WM_WINDOW_TYPE");
    for (qsizetype i = 0; i < children.size(); ++i) {
        const auto attributes = xcbReply(xcb_get_window_attributes_reply, m_connection, cookies[i]);
        // A client that is itself a child of the root is already in the ordered list and would
        // otherwise appear twice.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || managed.contains(children[i]))
            continue;
        if (attributes->override_redirect)
            unmanaged.append(i);
        else
            typed.append(
                { i, xcb_get_property(m_connection, 0, children[i], typeAtom, XCB_ATOM_ATOM, 0, 8) });
    }
    const QSet<xcb_atom_t> menuTypes = this->menuTypes();
    for (const auto& [index, cookie] : typed) {
        const auto reply = xcbReply(xcb_get_property_reply, m_connection, cookie);
        if (!reply || reply->format != 32)
            continue;
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: a reply of 8 bytes holds two types. A
        // window without the property answers with format 0 and was skipped above.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        if (std::any_of(types, types + count, [&](xcb_atom_t type) { return menuTypes.contains(type); }))
            unmanaged.append(index);
    }
    // Menus found by type were appended after the override-redirect windows: 2, 7 and then 4 must
    // become 2, 4, 7 for the walk from the top.
    std::sort(unmanaged.begin(), unmanaged.end());
    const QHash<xcb_window_t, qsizetype> placed = topLevelIndices(clients, indices);
    QList<xcb_window_t> merged;
    qsizetype next = unmanaged.size() - 1;
    // With unmanaged children at 1, 5 and 9 and clients placed at 7 and 3, the result is 9,
    // client, 5, client, and 1 from the loop below. A client without a place pulls nothing in
    // front of it and just keeps its turn.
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

QSet<xcb_atom_t> X11StackingOrder::menuTypes() const
{
    const X11Properties properties(m_connection, m_root);
    QSet<xcb_atom_t> types;
    for (const char* name : { "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU" }) {
        if (const xcb_atom_t atom = properties.atom(name); atom != XCB_ATOM_NONE)
            types.insert(atom);
    }
    return types;
}

QHash<xcb_window_t, qsizetype> X11StackingOrder::topLevelIndices(
    const QList<xcb_window_t>& clients, const QHash<xcb_window_t, qsizetype>& children) const
{
    QHash<xcb_window_t, qsizetype> placed;
    QHash<xcb_window_t, xcb_window_t> climbing; // client → the ancestor reached so far
    for (const xcb_window_t client : clients)
        climbing.insert(client, client);
    // Round 0 looks up the client itself, round 1 its parent, and so on up to the eighth ancestor;
    // a client not placed by then gets no index.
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
            // Reaching the root here means that the top-level window was not among the children
            // when they were listed, so climbing further cannot place the client.
            if (reply && reply->parent != XCB_WINDOW_NONE && reply->parent != m_root)
                climbing.insert(client, reply->parent);
        }
    }
    return placed;
}

} // namespace quorvel
