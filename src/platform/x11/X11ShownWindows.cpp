/*
 * Tells which windows of a list are still on screen, either themselves or through the window that
 * directly holds them. The constructor takes over the application's connection and root, and
 * stillShown then sends two batches of requests: first for each window's parent, then for the
 * attributes of the window and of that parent. Cookies and frames are matched to windows by
 * position alone, so each vector must keep the order of the input.
 */
#include "platform/x11/X11ShownWindows.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace quorvel {

X11ShownWindows::X11ShownWindows()
{
    if (const std::optional<X11Properties> application = X11Properties::ofApplication()) {
        m_connection = application->connection();
        m_root = application->root();
    }
}

QList<quint64> X11ShownWindows::stillShown(const QList<quint64>& windows) const
{
    if (!m_connection || windows.isEmpty())
        return {};
    // A window gone meanwhile answers with an error, taken here so it is not reported elsewhere.
    const auto answer = [this](auto reply, auto cookie) {
        // Stays null on success, which free accepts; otherwise the error belongs to the caller and
        // would leak.
        xcb_generic_error_t* error = nullptr;
        auto taken = xcbReply(reply(m_connection, cookie, &error));
        std::free(error);
        return taken;
    };
    // All questions of a kind go out before the first answer is awaited.
    std::vector<xcb_query_tree_cookie_t> trees;
    for (const quint64 window : windows)
        trees.push_back(xcb_query_tree(m_connection, xcb_window_t(window)));
    std::vector<xcb_window_t> frames;
    for (const xcb_query_tree_cookie_t cookie : trees) {
        const auto tree = answer(xcb_query_tree_reply, cookie);
        // A window without a frame, or whose query failed, still gets an entry, so that frames[i]
        // belongs to windows[i].
        frames.push_back(tree && tree->parent != m_root ? tree->parent : xcb_window_t(XCB_WINDOW_NONE));
    }
    struct Questions {
        xcb_get_window_attributes_cookie_t own;
        std::optional<xcb_get_window_attributes_cookie_t> frame;
    };
    std::vector<Questions> questions;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const xcb_window_t frame = frames[size_t(i)];
        questions.push_back({ xcb_get_window_attributes(m_connection, xcb_window_t(windows[i])),
            frame == XCB_WINDOW_NONE ? std::nullopt
                                     : std::optional(xcb_get_window_attributes(m_connection, frame)) });
    }
    const auto viewable = [&](xcb_get_window_attributes_cookie_t cookie) {
        const auto attributes = answer(xcb_get_window_attributes_reply, cookie);
        // Viewable means mapped with every ancestor mapped: a client unmapped inside a mapped
        // frame fails this test while its frame passes.
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    };
    QList<quint64> shown;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Both answers are taken, so that none is left waiting.
        const bool itself = viewable(questions[size_t(i)].own);
        const bool frame = questions[size_t(i)].frame && viewable(*questions[size_t(i)].frame);
        if (itself || frame)
            shown.append(windows[i]);
    }
    return shown;
}

} // namespace quorvel
