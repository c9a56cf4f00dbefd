/*
 * Shows a picture of any width in the system tray through an X window of its own, and finds out
 * whether the tray gives it enough room. Once both a tray and a picture are known, dock creates
 * the window and sends the request; events then report embedding, mapping and size, from which
 * judge concludes that the item is shown or leaves the decision to the m_verdict timer, which
 * calls refuse. withdraw takes the window back and resets what was learned about it, and runs
 * before an item is offered to a new tray.
 */
#include "platform/x11/X11WideTrayItem.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QPainter>

#include <array>
#include <cstring>
#include <utility>

namespace quorvel {
namespace {

constexpr uint32_t requestDock = 0; // SYSTEM_TRAY_REQUEST_DOCK
constexpr uint32_t xembedMapped = 1; // the embedder maps the item
// Size hint flags: program-specified size, minimum size, base size.
constexpr uint32_t programSize = 1U << 3;
constexpr uint32_t minimumSize = 1U << 4;
constexpr uint32_t baseSize = 1U << 8;
// A tray that does not embed the item within this time is taken to refuse it.
constexpr int dockMilliseconds = 3000;
// A tray lays its icons out in a few steps: a narrow cell may still widen within this time.
constexpr int settleMilliseconds = 400;

// The number is the root's position in the server's list of screens: the second root gives 1, and
// so the selection _NET_SYSTEM_TRAY_S1. A root that is not found counts as screen 0.
int trayScreenNumber(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens), ++number) {
        if (screens.data->root == root)
            return number;
    }
    return 0;
}

// The picture is read back and written in the server's pixel layout: 32 bits a pixel, least
// significant byte first, as QImage's RGB32 on this machine.
bool hasTrayPixelLayout(xcb_connection_t* connection, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        // Depth 24 may be stored in 32 bits or packed in 24; the second would break the four bytes
        // a pixel that paint counts on.
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32;
    }
    return false;
}

} // namespace

std::unique_ptr<X11WideTrayItem> X11WideTrayItem::open()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection || !hasTrayPixelLayout(connection->get(), connection->screen()->root_depth))
        return nullptr;
    return std::unique_ptr<X11WideTrayItem>(new X11WideTrayItem(std::move(connection)));
}

X11WideTrayItem::X11WideTrayItem(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
    xcb_connection_t* c = m_connection->get();
    const xcb_window_t root = m_connection->rootWindow();
    const X11Properties properties(c, root);
    const QByteArray selection
        = QByteArrayLiteral("_NET_SYSTEM_TRAY_S") + QByteArray::number(trayScreenNumber(c, root));
    m_atoms.selection = properties.atom(selection.constData());
    m_atoms.opcode = properties.atom("_NET_SYSTEM_TRAY_OPCODE");
    m_atoms.manager = properties.atom("MANAGER");
    m_atoms.xembedInfo = properties.atom("_XEMBED_INFO");
    m_atoms.wmName = properties.atom("_NET_WM_NAME");
    m_atoms.utf8 = properties.atom("UTF8_STRING");
    // A tray that starts announces itself to the root's structure listeners.
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the owner is asked for, so that a tray starting in between is still heard
    // through its announcement.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootEvents);
    if (const XcbReply<xcb_get_selection_owner_reply_t> owner
        = xcbReply(xcb_get_selection_owner_reply, c, xcb_get_selection_owner(c, m_atoms.selection)))
        watchManager(owner->owner);
    // Offered to the tray with its first picture.
    if (m_manager)
        m_state = State::docking;
    // One timer serves both waits: starting it again replaces the wait that was running.
    m_verdict.setSingleShot(true);
    connect(&m_verdict, &QTimer::timeout, this, &X11WideTrayItem::refuse);
    m_connection->setEventHandler([this](xcb_generic_event_t* event) { handle(event); });
    xcb_flush(c);
}

X11WideTrayItem::~X11WideTrayItem()
{
    // Cleared first, so that no event reaches an object that is being taken apart.
    m_connection->setEventHandler({});
    withdraw();
    xcb_flush(m_connection->get());
}

void X11WideTrayItem::setImage(const QImage& image)
{
    m_image = image;
    const QSize wanted = image.size();
    // The whole size is compared, so a change of height alone renews the hints too.
    const bool widthChanged = wanted != m_wanted;
    m_wanted = wanted;
    if (!m_window) {
        // Does nothing without a tray or after a refusal; the picture is kept for the next tray.
        dock();
    } else if (widthChanged) {
        // The size known so far is not touched by this call, as a new one arrives later as an
        // event. An item 60 wide that now wants 80 starts the wait below, while one 100 wide keeps
        // its place.
        askForSize();
        // A tray that honoured the first width may not follow a new one.
        if (m_size.width() < m_wanted.width())
            m_verdict.start(dockMilliseconds);
    }
    paint();
    xcb_flush(m_connection->get());
    drainLater();
}

int X11WideTrayItem::height() const
{
    return m_state == State::shown ? m_size.height() : 0;
}

void X11WideTrayItem::drainLater()
{
    // Waiting for a reply in paint can move events from the socket into xcb's own queue, where
    // watching the socket no longer shows them. The drain is queued, so that their handlers run
    // after setImage has returned, and it is dropped if this object is destroyed before.
    QMetaObject::invokeMethod(
        this, [this] { m_connection->drain(); }, Qt::QueuedConnection);
}

void X11WideTrayItem::watchManager(xcb_window_t manager)
{
    m_manager = manager;
    if (!manager)
        return;
    // Its destruction says the tray is gone.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection->get(), manager, XCB_CW_EVENT_MASK, &events);
}

void X11WideTrayItem::handle(xcb_generic_event_t* event)
{
    // The top bit marks an event sent by another client, as a tray's announcement is: type 161
    // becomes 33, a client message.
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        // Managers of other selections announce themselves in the same way; the second field names
        // the selection and the third the new owner's window.
        if (message->type != m_atoms.manager || message->data.data32[1] != m_atoms.selection)
            return;
        // A tray started (or restarted): the item is offered to it, whatever the last one did.
        withdraw();
        // Reset before dock, which returns at once while a refusal stands.
        m_refused = false;
        watchManager(message->data.data32[2]);
        // dock sets this state only once it has created a window; without a picture yet, the item
        // waits in it for setImage.
        setState(State::docking);
        dock();
        return;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        // The item's own window reports its destruction here as well, and that is ignored.
        if (destroyed->window == m_manager && m_manager) {
            // Forgotten at once, so that a later setImage does not offer the item to a tray that
            // is gone.
            m_manager = XCB_WINDOW_NONE;
            withdraw();
            setState(State::unavailable);
        }
        return;
    }
    handleOwnWindow(event, type);
}

void X11WideTrayItem::handleOwnWindow(xcb_generic_event_t* event, uint8_t type)
{
    switch (type) {
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
        // Events of a window already withdrawn can still arrive; comparing with the current one
        // drops them, here and in the cases below.
        if (reparent->window != m_window)
            return;
        // The server unmaps a mapped window before it reparents it, so m_mapped is already false
        // when refuse is called below, and its early return does not apply.
        const bool embedded = reparent->parent != m_connection->rootWindow();
        // Back on the root: the tray let go of the item (or died and its save-set returned it).
        if (m_embedded && !embedded)
            refuse();
        m_embedded = embedded;
        return;
    }
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<xcb_map_notify_event_t*>(event)->window == m_window) {
            m_mapped = true;
            // The background may have changed while the window was hidden, so the next paint
            // reports it again. The painting itself follows with the expose event.
            m_backgroundSeen = false;
            judge();
        }
        return;
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == m_window)
            m_mapped = false;
        return;
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (configure->window != m_window)
            return;
        const QSize size(configure->width, configure->height);
        if (size == m_size)
            return;
        const bool newHeight = size.height() != m_size.height();
        // Stored before judge and paint, which both read it. judge may also change the state, so
        // the height is reported only after it.
        m_size = size;
        m_backgroundSeen = false;
        judge();
        paint();
        if (newHeight && m_state == State::shown)
            emit heightChanged(m_size.height());
        return;
    }
    case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
        // Expose events come in series that count down to 0; paint redraws the whole window, so
        // the last one is enough.
        if (expose->window == m_window && expose->count == 0)
            paint();
        return;
    }
    case XCB_BUTTON_RELEASE: {
        // On release, once the pointer's implicit grab is over, so that a menu can take it.
        const auto* button = reinterpret_cast<xcb_button_release_event_t*>(event);
        // The pointer is grabbed from press to release, so a release outside the item arrives here
        // too and must not count as a click. In an item 100 wide, x from 0 to 99 is inside.
        if (button->event == m_window && button->event_x >= 0 && button->event_y >= 0
            && button->event_x < m_size.width() && button->event_y < m_size.height())
            emit clicked(QPoint(button->root_x, button->root_y));
        return;
    }
    case XCB_ENTER_NOTIFY: {
        const auto* enter = reinterpret_cast<xcb_enter_notify_event_t*>(event);
        if (enter->event == m_window)
            emit hovered(QPoint(enter->root_x, enter->root_y));
        return;
    }
    case XCB_LEAVE_NOTIFY:
        if (reinterpret_cast<xcb_leave_notify_event_t*>(event)->event == m_window)
            emit left();
        return;
    default:
        return;
    }
}

void X11WideTrayItem::dock()
{
    // These tests let setImage and handle call this freely: it acts only when there is a tray that
    // has not refused, a picture, and no window yet.
    if (m_window || !m_manager || m_refused || m_image.isNull())
        return;
    xcb_connection_t* c = m_connection->get();
    m_window = xcb_generate_id(c);
    // The tray's own background shows where the picture leaves the item clear.
    const std::array<uint32_t, 2> values { XCB_BACK_PIXMAP_PARENT_RELATIVE,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS
            | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW };
    // The values must stand in the order of the mask's bits, background before events. The window
    // takes the root's depth and visual, which paint relies on when it sends its pixels.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_connection->rootWindow(), 0, 0,
        uint16_t(m_wanted.width()), uint16_t(m_wanted.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        m_connection->screen()->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values.data());
    m_gc = xcb_generate_id(c);
    xcb_create_gc(c, m_gc, m_window, 0, nullptr);
    // Written before the request goes out, since the tray may read the properties as soon as it
    // gets it.
    describeWindow();
    askForSize();
    xcb_client_message_event_t request {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    // Addressed to the manager window itself: trays filter their messages by that window.
    request.window = m_manager;
    request.type = m_atoms.opcode;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = requestDock;
    request.data.data32[2] = m_window;
    // With an empty event mask the server delivers the message to the client that created the
    // manager's window, whatever events that client has selected.
    xcb_send_event(c, 0, m_manager, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    setState(State::docking);
    m_verdict.start(dockMilliseconds);
}

void X11WideTrayItem::describeWindow()
{
    xcb_connection_t* c = m_connection->get();
    // Named as the toolkit names the application's other windows.
    static constexpr char name[] = "Ombril";
    // Two strings, each ended by a zero: sizeof counts 6 + 1 + 6 + 1 = 14 bytes with the literal's
    // own terminator. The name above is sent without its terminator, as 6 bytes.
    static constexpr char windowClass[] = "ombril\0Ombril";
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, m_window, m_atoms.wmName, m_atoms.utf8, 8, sizeof name - 1, name);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
        sizeof windowClass, windowClass);
    // Protocol version and flags. The item is never mapped from here: the tray does it on seeing
    // the flag.
    const std::array<uint32_t, 2> xembedInfo { 0, xembedMapped };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, m_atoms.xembedInfo, m_atoms.xembedInfo, 32,
        uint32_t(xembedInfo.size()), xembedInfo.data());
}

void X11WideTrayItem::askForSize()
{
    xcb_connection_t* c = m_connection->get();
    const auto width = uint32_t(m_wanted.width());
    const auto height = uint32_t(m_wanted.height());
    // flags, x, y, width, height, minimum, maximum, increments, aspects, base, gravity
    std::array<uint32_t, 18> hints {};
    // The wanted size is given as size, minimum and base alike. Fields whose flag is not set stay
    // 0 and do not count.
    hints[0] = programSize | minimumSize | baseSize;
    hints[3] = width;
    hints[4] = height;
    hints[5] = width;
    hints[6] = height;
    hints[15] = width;
    hints[16] = height;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
        32, uint32_t(hints.size()), hints.data());
    // Once embedded, the tray alone sizes the item, following the hints.
    if (m_embedded)
        return;
    const std::array<uint32_t, 2> size { width, height };
    xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
}

void X11WideTrayItem::judge()
{
    // Called at each map and each new size, so it concludes nothing until the item is embedded,
    // mapped and sized.
    if (!m_window || !m_embedded || !m_mapped || m_size.isEmpty())
        return;
    // Only the width decides, the height being the tray's choice: for a wanted 120 by 22, a cell
    // of 120 by 30 is enough and one of 24 by 24 is not.
    if (m_size.width() >= m_wanted.width()) {
        m_verdict.stop();
        setState(State::shown);
    } else {
        // Each further size that is too narrow starts this wait afresh. An item already shown
        // stays so until the wait runs out.
        m_verdict.start(settleMilliseconds);
    }
}

void X11WideTrayItem::refuse()
{
    // A wait may run out after its reason has gone: an item 60 wide is given a picture of 80, then
    // one of 50, and the timer started for the first still fires.
    if (m_state == State::shown && m_size.width() >= m_wanted.width() && m_embedded && m_mapped)
        return;
    // Keeps setImage from docking again with each new picture; only the announcement of a tray
    // clears it.
    m_refused = true;
    withdraw();
    setState(State::unavailable);
}

void X11WideTrayItem::withdraw()
{
    // A wait left running would later refuse an item that is already gone. No signal is sent from
    // here: callers set the state that follows.
    m_verdict.stop();
    if (m_window) {
        xcb_connection_t* c = m_connection->get();
        xcb_free_gc(c, m_gc);
        // Its destruction takes it out of the tray.
        xcb_destroy_window(c, m_window);
        xcb_flush(c);
    }
    m_window = XCB_WINDOW_NONE;
    m_gc = 0;
    m_embedded = false;
    m_mapped = false;
    m_backgroundSeen = false;
    m_size = {};
}

void X11WideTrayItem::setState(State state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so that a receiver asking for the height gets the answer for the
    // new state.
    m_state = state;
    emit stateChanged(state);
}

void X11WideTrayItem::paint()
{
    if (!m_window || !m_mapped || m_size.isEmpty() || m_image.isNull())
        return;
    xcb_connection_t* c = m_connection->get();
    const auto width = uint16_t(m_size.width());
    const auto height = uint16_t(m_size.height());
    // The tray's background, as the window shows it cleared, under the picture's clear parts.
    xcb_clear_area(c, 0, m_window, 0, 0, 0, 0);
    const XcbReply<xcb_get_image_reply_t> shown = xcbReply(xcb_get_image_reply, c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0, width, height, ~0U));
    QImage canvas(m_size, QImage::Format_RGB32);
    // Rows of RGB32 have no padding, so one copy moves the whole picture: 120 by 30 pixels are
    // 14400 bytes. The length test below keeps the copy from reading past a shorter reply.
    const qsizetype bytes = qsizetype(width) * height * 4;
    if (shown && xcb_get_image_data_length(shown.get()) >= bytes) {
        std::memcpy(canvas.bits(), xcb_get_image_data(shown.get()), size_t(bytes));
        // Reported once after each map or change of size, before the picture is drawn over it. The
        // flag is set before the signal, so a receiver that answers with setImage does not cause a
        // second one.
        if (!std::exchange(m_backgroundSeen, true))
            emit backgroundSeen(canvas.copy());
    } else {
        // The server refuses to read a window that is not viewable or lies partly off the screen.
        canvas.fill(Qt::black);
    }
    // Read after the signal above, so a picture set by its receiver is the one drawn. With a ratio
    // of 1 its pixels map one to one to the window's.
    QImage picture = m_image;
    picture.setDevicePixelRatio(1);
    {
        // The painter must have finished before the pixels are sent, hence the block.
        QPainter painter(&canvas);
        // Centred: a picture 22 high in a cell of 30 starts at 4. One wider than its cell gets a
        // negative offset and loses both ends.
        painter.drawImage(
            QPoint((m_size.width() - picture.width()) / 2, (m_size.height() - picture.height()) / 2),
            picture);
    }
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, width, height, 0, 0, 0,
        m_connection->screen()->root_depth, uint32_t(bytes), canvas.constBits());
    xcb_flush(c);
}

} // namespace quorvel
