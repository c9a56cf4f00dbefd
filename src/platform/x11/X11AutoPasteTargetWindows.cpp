/*
 * Tells which X11 window a paste would go to, asks for one to be activated, and reports when the
 * active window changes or another client fetches the clipboard. It listens on two connections.
 * The private one answers the direct queries and delivers root property changes through handle(),
 * while the application's own event stream passes through nativeEventFilter(), which picks out
 * clipboard requests. Both observers may be empty, which switches their reports off, and they can
 * be set in either order.
 */
#include "platform/x11/X11AutoPasteTargetWindows.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>

namespace quorvel {
namespace {
// Lock bits and pointer buttons share the state word with these modifiers. Leaving them out keeps
// an engaged Caps Lock from counting as a held key.
constexpr uint16_t userModifierMask
    = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
} // namespace

std::unique_ptr<X11AutoPasteTargetWindows> X11AutoPasteTargetWindows::create()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11AutoPasteTargetWindows>(new X11AutoPasteTargetWindows(std::move(connection)));
}

// The initializers build on each other: the connection must be in place before m_properties, and
// that before the atoms. Atoms belong to the server, not to a connection, so the values looked up
// here also match events from the toolkit's connection.
X11AutoPasteTargetWindows::X11AutoPasteTargetWindows(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
    , m_properties(m_connection->get(), m_connection->rootWindow())
    , m_activeWindowAtom(m_properties.atom("_NET_ACTIVE_WINDOW"))
    , m_clipboardAtom(m_properties.atom("CLIPBOARD"))
    , m_targetsAtom(m_properties.atom("TARGETS"))
    , m_timestampAtom(m_properties.atom("TIMESTAMP"))
    , m_multipleAtom(m_properties.atom("MULTIPLE"))
{
    m_connection->setEventHandler([this](xcb_generic_event_t* event) { handle(event); });
}

X11AutoPasteTargetWindows::~X11AutoPasteTargetWindows()
{
    // The application object may already be gone at shutdown, and then there is no filter left to
    // remove.
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

quint32 X11AutoPasteTargetWindows::activeWindow() const
{
    const QList<quint32> active
        = m_properties.cardinals(m_properties.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.isEmpty() ? 0 : active.constFirst();
}

// The server answers an attributes request for a destroyed window with an error, so a missing
// reply means the window is gone. Window 0 is ruled out without a round trip.
bool X11AutoPasteTargetWindows::exists(quint32 window) const
{
    xcb_connection_t* connection = m_connection->get();
    return window != 0
        && xcbReply(
            xcb_get_window_attributes_reply, connection, xcb_get_window_attributes(connection, window));
}

// True says that the request went out on a working connection, not that the window is active now:
// the window manager decides that.
bool X11AutoPasteTargetWindows::requestActivation(quint32 window)
{
    if (!exists(window))
        return false;
    // Source indication 2: the request comes from a pager-like tool acting for the user.
    m_properties.sendToRoot(window, "_NET_ACTIVE_WINDOW", { 2, XCB_CURRENT_TIME, 0, 0, 0 });
    return !xcb_connection_has_error(m_connection->get());
}

void X11AutoPasteTargetWindows::observeActiveWindow(std::function<void(quint32)> observer)
{
    m_activeWindowObserver = std::move(observer);
    // An event mask is kept per client and replaced as a whole, so this leaves the toolkit's own
    // selection on the root alone. The flush is needed because no reply is awaited here.
    const uint32_t mask = m_activeWindowObserver ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_connection->get(), m_connection->rootWindow(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection->get());
}

bool X11AutoPasteTargetWindows::modifiersHeld() const
{
    xcb_connection_t* connection = m_connection->get();
    const auto pointer = xcbReply(
        xcb_query_pointer_reply, connection, xcb_query_pointer(connection, m_connection->rootWindow()));
    return pointer && (pointer->mask & userModifierMask) != 0;
}

void X11AutoPasteTargetWindows::observeClipboardFetch(std::function<void()> observer)
{
    m_fetchObserver = std::move(observer);
    // The filter goes in once and stays until destruction; an empty observer merely makes it
    // return early. Without an application object the observer is stored, but a later call has to
    // install the filter.
    if (m_fetchObserver && !m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
}

bool X11AutoPasteTargetWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_fetchObserver || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 158 & ~0x80 gives 30, the same type as an
    // unsent request.
    if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
        return false;
    const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
    if (request->selection != m_clipboardAtom || request->target == m_targetsAtom
        || request->target == m_timestampAtom || request->target == m_multipleAtom)
        return false;
    // Called after the toolkit answered: the observer may replace the clipboard at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Looked up again because the observer can be replaced or cleared while the call waits
            // in the queue. With this object as context, the call is dropped if the object is
            // destroyed first.
            if (m_fetchObserver)
                m_fetchObserver();
        },
        Qt::QueuedConnection);
    return false;
}

void X11AutoPasteTargetWindows::handle(xcb_generic_event_t* event)
{
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY || !m_activeWindowObserver)
        return;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // The event names the property but does not carry its value, so the window is read afresh and
    // may be 0.
    if (notify->window == m_connection->rootWindow() && notify->atom == m_activeWindowAtom)
        m_activeWindowObserver(activeWindow());
}

} // namespace quorvel
