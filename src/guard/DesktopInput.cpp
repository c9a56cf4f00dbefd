#include "guard/DesktopInput.h"

#include <cstdlib>
#include <memory>

#include <xcb/xinput.h>

namespace quorvel {
namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

DesktopInput::DesktopInput(xcb_connection_t* connection)
    : m_connection(connection)
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{
    if (selectKeyPresses())
        m_inputOpcode = xcb_get_extension_data(connection, &xcb_input_id)->major_opcode;
    watchGrabsOn(m_root);
}

bool DesktopInput::selectKeyPresses()
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    // A client that speaks 2.2 gets raw events while another client grabs the keyboard; one that
    // speaks 2.0 would not.
    const ReplyPointer<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(
            m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr),
        &std::free);
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2))
        return false;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection {};
    selection.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.head.mask_len = 1;
    selection.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
    const ReplyPointer<xcb_generic_error_t> error(
        xcb_request_check(
            m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1, &selection.head)),
        &std::free);
    return !error;
}

void DesktopInput::watchGrabsOn(xcb_window_t window)
{
    // Only the focus events: selecting them on another client's window takes nothing from it.
    const std::uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

bool DesktopInput::read(KeyboardGuardWatch& watch, KeyboardGuardWatch::Clock::time_point now)
{
    bool lookNow = false;
    // Errors (a window or client already gone) need no answer; reading them keeps the queue short.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const std::uint8_t kind = event->response_type & ~0x80;
        if (kind == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension == m_inputOpcode && generic->event_type == XCB_INPUT_RAW_KEY_PRESS)
                lookNow = true;
        } else if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            // A grab moves the focus to its window for as long as it lasts, and back at its end.
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (kind == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_GRAB) {
                watch.grabBegan(focus->event, now);
                lookNow = true;
            } else if (kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_UNGRAB) {
                watch.grabEnded(focus->event);
            }
        }
        std::free(event);
    }
    return lookNow;
}

} // namespace quorvel
