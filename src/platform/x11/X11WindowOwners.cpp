/*
 * Finds the process behind each window by asking the server's X-Resource extension rather than the
 * window's own properties. Requests for all windows are sent first and the replies read afterwards
 * in the same order, so cookies and windows are matched by index.
 */
#include "platform/x11/X11WindowOwners.h"

#include "platform/x11/XcbReply.h"

#include <xcb/res.h>

namespace quorvel {

X11WindowOwners::X11WindowOwners(xcb_connection_t* connection)
    : m_connection(connection)
{
    const xcb_query_extension_reply_t* extension
        = connection ? xcb_get_extension_data(connection, &xcb_res_id) : nullptr;
    // False for a null connection too, which makes processIDs() return an empty result before
    // touching it.
    m_available = extension && extension->present;
}

QHash<xcb_window_t, qint64> X11WindowOwners::processIDs(const QList<xcb_window_t>& windows) const
{
    QHash<xcb_window_t, qint64> owners;
    if (!m_available)
        return owners;
    QList<xcb_res_query_client_ids_cookie_t> cookies;
    for (const xcb_window_t window : windows) {
        xcb_res_client_id_spec_t spec { window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
        cookies.append(xcb_res_query_client_ids(m_connection, 1, &spec));
    }
    for (qsizetype index = 0; index < windows.size(); ++index) {
        const auto reply = xcbReply(xcb_res_query_client_ids_reply, m_connection, cookies[index]);
        // A window that has gone gets no entry, and callers must treat a missing key as unknown.
        if (!reply)
            continue;
        for (xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(reply.get());
             it.rem; xcb_res_client_id_value_next(&it)) {
            // The length check guards the read of the first value. One process is enough, so the
            // search stops there.
            if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
                && xcb_res_client_id_value_value_length(it.data) > 0) {
                owners.insert(windows[index], qint64(xcb_res_client_id_value_value(it.data)[0]));
                break;
            }
        }
    }
    return owners;
}

} // namespace quorvel
