#include "platform/x11/X11PanelActivation.h"

#include "platform/x11/X11KeyboardHandoff.h"
#include "platform/x11/X11KeyboardWatchdog.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <memory>

namespace quorvel {
namespace {

// A grab refused because another client holds the keyboard is asked again this often, until
// the hold's limit below: the hotkey's grab ends when its key is released, a menu's when it
// closes, and on a busy machine that can take more than half a second.
constexpr int retryMilliseconds = 2;
// Should the window manager never focus the panel, the keyboard goes back after this long.
constexpr int longestHoldMilliseconds = 1000;

} // namespace

std::unique_ptr<PanelActivation> X11PanelActivation::create(
    std::shared_ptr<X11KeyboardHandoff> handoff, std::shared_ptr<X11KeyboardWatchdog> watchdog)
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return std::make_unique<UnavailablePanelActivation>();
    return std::unique_ptr<PanelActivation>(
        new X11PanelActivation(*x11, std::move(handoff), std::move(watchdog)));
}

X11PanelActivation::X11PanelActivation(X11Properties properties, std::shared_ptr<X11KeyboardHandoff> handoff,
    std::shared_ptr<X11KeyboardWatchdog> watchdog)
    : m_x11(properties)
    , m_handoff(std::move(handoff))
    , m_watchdog(std::move(watchdog))
    , m_activeWindowAtom(properties.atom("_NET_ACTIVE_WINDOW"))
{
    xcb_connection_t* connection = m_x11.connection();
    m_grabWindow = xcb_generate_id(connection);
    // Its keys: those the focus brings while it stands in for the panel (see the watchdog).
    const uint32_t values[] = { 1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE };
    xcb_create_window(connection, 0, m_grabWindow, m_x11.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    m_watchdog->guardGrabWindow(m_grabWindow);
    m_watchdog->setStandIn(m_grabWindow);
    m_limit.setSingleShot(true);
    m_limit.setInterval(longestHoldMilliseconds);
    connect(&m_limit, &QTimer::timeout, this, [this] { release(); });
    m_retry.setInterval(retryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (tryGrab())
            m_retry.stop();
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PanelActivation::~X11PanelActivation()
{
    release();
    m_watchdog->release(m_x11.connection());
    m_watchdog->setStandIn(XCB_WINDOW_NONE);
    m_watchdog->unguardGrabWindow(m_grabWindow);
    xcb_destroy_window(m_x11.connection(), m_grabWindow);
    xcb_flush(m_x11.connection());
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11PanelActivation::prepare(quint64 window)
{
    release();
    m_window = static_cast<quint32>(window);
    keepOutOfWindowLists();
    m_redirecting = true;
    m_handoff->begin(m_window);
    m_limit.start();
    if (!tryGrab())
        m_retry.start();
}

bool X11PanelActivation::tryGrab()
{
    if (!m_redirecting)
        return true;
    xcb_connection_t* connection = m_x11.connection();
    // Override-redirect: mapped at once, so viewable by the grab that follows, and by the
    // watchdog, which gives it the focus should it let the keyboard go before the panel shows.
    xcb_map_window(connection, m_grabWindow);
    m_grabWindowMapped = true;
    // Owner events: keys for the panel's own window arrive as usual, all others as the grab
    // window's.
    const auto reply = xcbReply(xcb_grab_keyboard_reply, connection,
        xcb_grab_keyboard(
            connection, 1, m_grabWindow, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const uint8_t status = reply ? reply->status : uint8_t { XCB_GRAB_STATUS_FROZEN };
    if (status == XCB_GRAB_STATUS_SUCCESS) {
        m_grabbed = true;
        const quint64 serial = ++m_holds;
        auto letGo = [this, serial] {
            // Posted before this thread took the keyboard again: that newer grab stays.
            if (serial != m_holds)
                return;
            // Let go while this thread stalled: keys go by focus again, to the panel or, until
            // it has the focus (or the hold's limit passes), to the grab window standing in.
            m_grabbed = false;
            m_redirecting = false;
            m_retry.stop();
        };
        m_watchdog->hold(connection, this, std::move(letGo), m_window);
        return true;
    }
    // Only another client's grab can pass; any other refusal will not change by asking again.
    return status != XCB_GRAB_STATUS_ALREADY_GRABBED;
}

void X11PanelActivation::keepOutOfWindowLists()
{
    // The panel is summoned by its keys, never picked from a taskbar, a pager or Alt+Tab. Set
    // before the map, where the window manager reads it, and kept by the toolkit's own state
    // update, which adds to the list it finds.
    const xcb_atom_t states[]
        = { m_x11.atom("_NET_WM_STATE_SKIP_TASKBAR"), m_x11.atom("_NET_WM_STATE_SKIP_PAGER") };
    const QList<quint32> present = m_x11.cardinals(m_window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    for (const xcb_atom_t state : states) {
        if (!present.contains(state))
            xcb_change_property(m_x11.connection(), XCB_PROP_MODE_APPEND, m_window,
                m_x11.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &state);
    }
}

void X11PanelActivation::activate(quint64 window)
{
    // Should the toolkit have written its state over ours, the mapped window asks again
    // (1: add).
    m_x11.sendToRoot(static_cast<quint32>(window), "_NET_WM_STATE",
        { 1, m_x11.atom("_NET_WM_STATE_SKIP_TASKBAR"), m_x11.atom("_NET_WM_STATE_SKIP_PAGER"), 2, 0 });
    // Source indication 2 (a pager): honoured without focus-stealing checks.
    m_x11.sendToRoot(static_cast<quint32>(window), "_NET_ACTIVE_WINDOW", { 2, XCB_CURRENT_TIME, 0, 0, 0 });
}

void X11PanelActivation::finish()
{
    release();
}

bool X11PanelActivation::holdsFocus(quint64 window) const
{
    xcb_connection_t* connection = m_x11.connection();
    const auto focus = xcbReply(xcb_get_input_focus_reply, connection, xcb_get_input_focus(connection));
    return focus && window != 0 && focus->focus == static_cast<xcb_window_t>(window);
}

void X11PanelActivation::release()
{
    m_limit.stop();
    m_retry.stop();
    m_redirecting = false;
    m_grabWindowMapped = false;
    if (m_grabbed) {
        xcb_ungrab_keyboard(m_x11.connection(), XCB_CURRENT_TIME);
        m_watchdog->release(m_x11.connection());
        m_grabbed = false;
    }
    xcb_unmap_window(m_x11.connection(), m_grabWindow);
    xcb_flush(m_x11.connection());
    m_handoff->end();
}

void X11PanelActivation::setFocusGainedHandler(std::function<void()> handler)
{
    m_focusGained = std::move(handler);
}

bool X11PanelActivation::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        // Keys the grab window took by the focus, after the watchdog let the keyboard go, are
        // the panel's too.
        const bool toStandIn = m_grabWindowMapped && key->event == m_grabWindow;
        if (!m_redirecting && !toStandIn)
            return false;
        // During the grab the keys meant for the application in front arrive as the grab window's;
        // the toolkit then delivers them to the panel like keys typed into it.
        // A chord pressed now (to hide the panel again, say) is the hotkeys' to handle.
        if (m_grabbed && m_handoff->offerKey(event))
            return true;
        if ((m_grabbed || toStandIn) && key->event != m_window) {
            key->event = m_window;
            key->child = XCB_WINDOW_NONE;
            key->event_x = 0;
            key->event_y = 0;
        }
        return false;
    }
    case XCB_FOCUS_IN: {
        auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
        // Focus the window manager gave while the grab was held, to the panel or to a window of
        // this application opened over it (the first-run guide): from here that window gets its
        // keys by focus, and ungrabbing keeps the focus where it is. The grab's own focus changes
        // say nothing of the window manager.
        if (focus->event == m_grabWindow || focus->detail == XCB_NOTIFY_DETAIL_POINTER
            || focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        if (m_redirecting || m_grabWindowMapped)
            release();
        // Queued: the toolkit handles this event after this filter returns.
        if (focus->event == m_window && m_focusGained)
            QMetaObject::invokeMethod(this, m_focusGained, Qt::QueuedConnection);
        return false;
    }
    default:
        return false;
    }
}

} // namespace quorvel
