/*
 * Records through the X server's RECORD extension which clients the key presses went to, next to a
 * readable timeline of keys, focus changes and grabs. The constructor sets up one connection that
 * controls the recording and another that carries its data. The data becomes entries only when a
 * method calls XRecordProcessReplies, which hands it to Recording::intercept; the queries do this
 * before they read. pressesOf() then narrows the presses to one key and asks the server over a
 * third connection for the process behind each client.
 */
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
        // A process id is one 32-bit word; an entry of another kind or length leaves -1 in place.
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            && xcb_res_client_id_value_value_length(ids.data) == 1)
            pid = *xcb_res_client_id_value_value(ids.data);
    }
    std::free(reply);
    return pid;
}

// Puts four bytes together with the lowest first: 01 00 40 00 gives 0x400001.
quint32 wordAt(const unsigned char* bytes, int offset)
{
    return quint32(bytes[offset]) | quint32(bytes[offset + 1]) << 8 | quint32(bytes[offset + 2]) << 16
        | quint32(bytes[offset + 3]) << 24;
}

QString hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// One line of the timeline for a recorded key, focus change or keyboard grab; empty for the rest.
QString timelineEntry(const XRecordInterceptData& datum)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(datum.data);
    const QString client = hex(quint32(datum.id_base));
    // data_len counts units of four bytes, so an event of 32 bytes needs 8 of them.
    if (datum.category == XRecordFromServer && datum.data_len * 4 >= sz_xEvent) {
        // The top bit marks an event made by SendEvent; without the mask such a press would match
        // no type.
        const int type = bytes[0] & 0x7f;
        const QString time = QString::number(wordAt(bytes, 4));
        // A device event belongs to no client, so id_base is 0 and the same KeyPress code means
        // typed rather than delivered.
        if (datum.id_base == 0 && (type == KeyPress || type == KeyRelease))
            return QStringLiteral("%1 keycode %2 at %3")
                .arg(type == KeyPress ? QStringLiteral("typed") : QStringLiteral("released"))
                .arg(bytes[1])
                .arg(time);
        if (type == KeyPress)
            return QStringLiteral("  press of keycode %1 delivered to client %2, window %3")
                .arg(bytes[1])
                .arg(client, hex(wordAt(bytes, 12)));
        if (type == FocusIn || type == FocusOut)
            return QStringLiteral("  %1 (detail %2, mode %3) of window %4 delivered to client %5")
                .arg(type == FocusIn ? QStringLiteral("FocusIn") : QStringLiteral("FocusOut"))
                .arg(bytes[1])
                .arg(bytes[8])
                .arg(hex(wordAt(bytes, 4)), client);
        return {};
    }
    if (datum.category != XRecordFromClient || datum.data_len < 2)
        return {};
    switch (bytes[0]) {
    case X_GrabKeyboard:
        return QStringLiteral("client %1 grabs the keyboard on window %2 (keyboard mode %3)")
            .arg(client, hex(wordAt(bytes, 4)))
            .arg(bytes[13]);
    case X_UngrabKeyboard:
        return QStringLiteral("client %1 ungrabs the keyboard").arg(client);
    case X_AllowEvents:
        return QStringLiteral("client %1 allows events (mode %2)").arg(client).arg(bytes[1]);
    case X_SetInputFocus:
        return QStringLiteral("client %1 sets the focus to window %2").arg(client, hex(wordAt(bytes, 4)));
    // The recorded range also takes in grabs of single keys, which get no line.
    default:
        return {};
    }
}

} // namespace

// What the constructor, the callback and the queries share. It has to stay at one address while
// the recording runs, because the callback gets back to it through a raw pointer.
struct KeyDeliveries::Recording {
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    xcb_connection_t* resources = nullptr;
    QList<Press> presses;
    QStringList timeline;
    bool started = false;

    // Called by Xlib from within XRecordProcessReplies. Each datum belongs to this function, so it
    // has to be freed whether or not anything was kept from it.
    static void intercept(XPointer self, XRecordInterceptData* datum)
    {
        auto* recording = reinterpret_cast<Recording*>(self);
        if (datum->category == XRecordStartOfData)
            recording->started = true;
        if (datum->category == XRecordFromServer && datum->data_len * 4 >= sz_xEvent) {
            const auto* event = reinterpret_cast<const unsigned char*>(datum->data);
            // Device events (the keys as typed) belong to no client.
            if ((event[0] & 0x7f) == KeyPress && datum->id_base != 0)
                recording->presses.append({ quint32(datum->id_base), event[1], (event[0] & 0x80) != 0 });
        }
        if (const QString entry = timelineEntry(*datum); !entry.isEmpty())
            recording->timeline.append(entry);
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
    // Leaves `context` at 0, so isRecording() answers false and the destructor closes only what
    // was opened.
    if (!recording.control || !recording.data || !XRecordQueryVersion(recording.control, &major, &minor))
        return;
    // The presses delivered, and for the timeline the keys typed, the focus and the grabs.
    XRecordRange* ranges[2] = { XRecordAllocRange(), XRecordAllocRange() };
    ranges[0]->delivered_events.first = KeyPress;
    ranges[0]->delivered_events.last = KeyPress;
    ranges[0]->device_events.first = KeyPress;
    ranges[0]->device_events.last = KeyRelease;
    ranges[0]->core_requests.first = X_GrabKeyboard; // to X_AllowEvents: the grabs of keys and keyboard
    ranges[0]->core_requests.last = X_AllowEvents;
    ranges[1]->delivered_events.first = FocusIn;
    ranges[1]->delivered_events.last = FocusOut;
    ranges[1]->core_requests.first = X_SetInputFocus;
    ranges[1]->core_requests.last = X_SetInputFocus;
    XRecordClientSpec clients = XRecordAllClients;
    recording.context = XRecordCreateContext(recording.control, 0, &clients, 1, ranges, 2);
    XFree(ranges[0]);
    XFree(ranges[1]);
    // The context is made on one connection and enabled on the other. Without this round trip the
    // enabling could reach the server before the context exists.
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
    // At most 500 rounds of up to 10 ms, so about five seconds; a round ends early when data
    // arrives. If the start never comes, isRecording() stays false.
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
        // Stopped over the control connection, since the data connection is taken up by the
        // recording. The sync sees to it that the server has handled this before the displays
        // close.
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
    // Reads in what has already arrived, so that it is dropped here and does not turn up after the
    // clear.
    XRecordProcessReplies(m_recording->data);
    m_recording->presses.clear();
    m_recording->timeline.clear();
}

QString KeyDeliveries::timeline()
{
    XSync(m_recording->control, False);
    XRecordProcessReplies(m_recording->data);
    return m_recording->timeline.join(QLatin1Char('\n'));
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
    // Presses are compared by keycode, so keysyms on the same key match alike: `a` and `A` of one
    // key give the same deliveries.
    const KeyCode keycode = XKeysymToKeycode(recording.control, keysym);
    for (const Press& press : std::as_const(recording.presses)) {
        // The process is asked for now, not at the press, so a client that has since gone gives
        // -1. Nothing is removed, and a second call returns these presses again.
        if (press.keycode == keycode)
            deliveries.append({ press.client, processOf(recording.resources, press.client), press.sent });
    }
    return deliveries;
}

// A typed press to process 12 whose client base is 0x400000 reads "typed to pid 12 (client
// 0x400000)"; several are joined by commas.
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
