#include "x11/panel/KeyDeliveries.h"

#include <QStringList>

#include <cstdlib>

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

namespace x11kit {
namespace {

struct Press {
    quint32 client;
    quint8 keycode;
    bool sent;
};

// The process of the client whose resources start at `base`; -1 when the server cannot say.
qint64 processOf(xcb_connection_t* connection, quint32 base)
{
    xcb_res_client_id_spec_t spec { base, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
    xcb_res_query_client_ids_reply_t* reply
        = xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &spec), nullptr);
    if (!reply)
        return -1;
    qint64 pid = -1;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            && xcb_res_client_id_value_value_length(ids.data) == 1)
            pid = *xcb_res_client_id_value_value(ids.data);
    }
    std::free(reply);
    return pid;
}

} // namespace

struct KeyDeliveries::Recording {
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    xcb_connection_t* resources = nullptr;
    QList<Press> presses;
    bool started = false;

    static void intercept(XPointer self, XRecordInterceptData* datum)
    {
        auto* recording = reinterpret_cast<Recording*>(self);
        if (datum->category == XRecordStartOfData)
            recording->started = true;
        if (datum->category == XRecordFromServer && datum->data_len * 4 >= sz_xEvent) {
            const auto* event = reinterpret_cast<const unsigned char*>(datum->data);
            if ((event[0] & 0x7f) == KeyPress)
                recording->presses.append({ quint32(datum->id_base), event[1], (event[0] & 0x80) != 0 });
        }
        XRecordFreeData(datum);
    }
};

KeyDeliveries::KeyDeliveries()
    : m_recording(std::make_unique<Recording>())
{
    Recording& recording = *m_recording;
    recording.control = XOpenDisplay(nullptr);
    recording.data = XOpenDisplay(nullptr);
    int major = 0;
    int minor = 0;
    if (!recording.control || !recording.data || !XRecordQueryVersion(recording.control, &major, &minor))
        return;
    XRecordRange* range = XRecordAllocRange();
    range->delivered_events.first = KeyPress;
    range->delivered_events.last = KeyPress;
    XRecordClientSpec clients = XRecordAllClients;
    recording.context = XRecordCreateContext(recording.control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(recording.control, False);
    if (recording.context == 0
        || !XRecordEnableContextAsync(recording.data, recording.context, &Recording::intercept,
            reinterpret_cast<XPointer>(&recording))) {
        recording.context = 0;
        return;
    }
    // Recording has begun once the server says so. The data connection takes no other request
    // while it records: its replies are read as they come.
    XFlush(recording.data);
    for (int waited = 0; waited < 5000 && !recording.started; waited += 10) {
        pollfd entry { ConnectionNumber(recording.data), POLLIN, 0 };
        ::poll(&entry, 1, 10);
        XRecordProcessReplies(recording.data);
    }
    recording.resources = xcb_connect(nullptr, nullptr);
}

KeyDeliveries::~KeyDeliveries()
{
    Recording& recording = *m_recording;
    if (recording.context != 0) {
        XRecordDisableContext(recording.control, recording.context);
        XRecordFreeContext(recording.control, recording.context);
        XSync(recording.control, False);
    }
    if (recording.resources)
        xcb_disconnect(recording.resources);
    if (recording.data)
        XCloseDisplay(recording.data);
    if (recording.control)
        XCloseDisplay(recording.control);
}

bool KeyDeliveries::isRecording() const
{
    return m_recording->context != 0 && m_recording->started;
}

void KeyDeliveries::clear()
{
    if (!isRecording())
        return;
    XRecordProcessReplies(m_recording->data);
    m_recording->presses.clear();
}

QList<KeyDeliveries::Delivery> KeyDeliveries::pressesOf(quint32 keysym)
{
    QList<Delivery> deliveries;
    if (!isRecording())
        return deliveries;
    Recording& recording = *m_recording;
    // Whatever the server recorded until now: a round trip on the control connection
    // guarantees nothing for the data connection, which is read as far as it has come.
    XSync(recording.control, False);
    XRecordProcessReplies(recording.data);
    const KeyCode keycode = XKeysymToKeycode(recording.control, keysym);
    for (const Press& press : std::as_const(recording.presses)) {
        if (press.keycode == keycode)
            deliveries.append({ press.client, processOf(recording.resources, press.client), press.sent });
    }
    return deliveries;
}

QString describe(const QList<KeyDeliveries::Delivery>& deliveries)
{
    if (deliveries.isEmpty())
        return QStringLiteral("none");
    QStringList parts;
    for (const KeyDeliveries::Delivery& delivery : deliveries)
        parts.append(QStringLiteral("%1 to pid %2 (client 0x%3)")
                         .arg(delivery.sent ? QStringLiteral("sent") : QStringLiteral("typed"))
                         .arg(delivery.pid)
                         .arg(delivery.client, 0, 16));
    return parts.join(QStringLiteral(", "));
}

} // namespace x11kit
