#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

class QSocketNotifier;

namespace quorvel {

// A private connection to the X server, read whenever its socket has data (no polling), so
// that global key events are handled the moment they arrive, independent of the toolkit's own
// event processing.
class X11Connection : public QObject {
    Q_OBJECT

public:
    using EventHandler = std::function<void(xcb_generic_event_t* event)>;

    // Nothing when no X server answers on $DISPLAY.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection() override;

    xcb_connection_t* get() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    unsigned rootWindow() const;
    // The keysym table, refreshed after keyboard mapping changes.
    xcb_key_symbols_t* keySymbols() const { return m_keySymbols; }
    // The first key that types `keysym` in the current mapping; XCB_NO_SYMBOL when none does.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) const;
    // Called for every event in arrival order; the event is freed afterwards.
    void setEventHandler(EventHandler handler) { m_handler = std::move(handler); }
    // Called once, from the event loop, when the connection breaks (the server went away, or
    // another client ended this one).
    void setBrokenHandler(std::function<void()> handler) { m_brokenHandler = std::move(handler); }
    // Reads and dispatches everything that has arrived.
    void drain();

private:
    X11Connection(xcb_connection_t* connection, xcb_screen_t* screen);

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
    xcb_key_symbols_t* m_keySymbols;
    std::unique_ptr<QSocketNotifier> m_notifier;
    EventHandler m_handler;
    std::function<void()> m_brokenHandler;
};

} // namespace quorvel
