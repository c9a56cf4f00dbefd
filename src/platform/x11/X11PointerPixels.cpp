/*
 * Keeps the server time and root position of the latest pointer events in a ring, which the event
 * filter fills and a lookup by time reads back. Both core and XInput 2 events are read, and the
 * filter passes each one on to the toolkit. Without an X11 display no filter is installed and
 * lookups return nothing.
 */
#include "platform/x11/X11PointerPixels.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>

#include <xcb/xinput.h>

#include <cmath>

namespace quorvel {
namespace {

int pixel(xcb_input_fp1616_t value)
{
    // 16.16 fixed point: 688128 / 65536 is 10.5, which gives pixel 10. Floor rather than a plain
    // cast, so -0.5 becomes -1 and not 0.
    return int(std::floor(double(value) / 65536.0));
}

} // namespace

X11PointerPixels::X11PointerPixels()
{
    const std::optional<X11Properties> application = X11Properties::ofApplication();
    if (!application)
        return;
    m_connection = application->connection();
    m_root = application->root();
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
    // Generic events of all extensions look alike but for this opcode. It stays 0 when the
    // extension is absent, and the filter then skips them.
    if (input && input->present)
        m_inputOpcode = input->major_opcode;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PointerPixels::~X11PointerPixels()
{
    // The application object may already be gone by now.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QList<QPoint> X11PointerPixels::at(quint64 time) const
{
    QList<QPoint> places;
    if (!m_connection)
        return places;
    for (std::size_t back = 1; back <= m_seen.size(); ++back) {
        // m_next is the slot to be written next, so one step back is the newest entry. Adding the
        // size keeps the unsigned index from going below zero: with m_next 0 and 32 slots, back 1
        // reads slot 31.
        const Seen& seen = m_seen.at((m_next + m_seen.size() - back) % m_seen.size());
        // Time 0 marks a slot not yet filled. Server times have 32 bits, so only the low half of
        // the argument counts.
        if (seen.time != 0 && seen.time == quint32(time))
            places.append(seen.place);
    }
    const auto pointer
        = xcbReply(xcb_query_pointer_reply, m_connection, xcb_query_pointer(m_connection, m_root));
    if (pointer)
        places.append(QPoint(pointer->root_x, pointer->root_y));
    return places;
}

void X11PointerPixels::remember(quint32 time, QPoint place)
{
    // Once the ring is full this overwrites the oldest entry.
    m_seen.at(m_next) = { time, place };
    m_next = (m_next + 1) % m_seen.size();
}

bool X11PointerPixels::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events another client sent with SendEvent.
    switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: {
        // The three core events share their layout.
        const auto* core = reinterpret_cast<const xcb_button_press_event_t*>(event);
        remember(core->time, QPoint(core->root_x, core->root_y));
        return false;
    }
    case XCB_GE_GENERIC: {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (m_inputOpcode == 0 || generic->extension != m_inputOpcode)
            return false;
        // Event type numbers have meaning only within their extension, hence the opcode check
        // first.
        if (generic->event_type != XCB_INPUT_BUTTON_PRESS && generic->event_type != XCB_INPUT_BUTTON_RELEASE
            && generic->event_type != XCB_INPUT_MOTION)
            return false;
        // Press, release and motion share their layout.
        const auto* device = reinterpret_cast<const xcb_input_button_press_event_t*>(event);
        remember(device->time, QPoint(pixel(device->root_x), pixel(device->root_y)));
        return false;
    }
    default:
        return false;
    }
}

} // namespace quorvel
