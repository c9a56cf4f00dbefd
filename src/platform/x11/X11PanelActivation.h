#pragma once

#include "core/windows/PanelWindow.h"
#include "platform/x11/X11Properties.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace quorvel {

class X11KeyboardHandoff;
class X11KeyboardWatchdog;

// Activation of the panel on X11. The window manager maps and focuses a new window a few
// milliseconds after it is asked; to lose no key typed right after the trigger, the keyboard is
// grabbed on the root window from just before the map until the panel has the focus, and every
// key event of that gap is handed to the panel's window. The activation itself is an EWMH
// request with the pager source indication, which window managers honour from any application.
class X11PanelActivation final : public QObject, public PanelActivation, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Nothing when the application does not run on an X11 display.
    static std::unique_ptr<PanelActivation> create(
        std::shared_ptr<X11KeyboardHandoff> handoff, std::shared_ptr<X11KeyboardWatchdog> watchdog);
    ~X11PanelActivation() override;

    void prepare(quint64 window) override;
    void activate(quint64 window) override;
    void finish() override;
    bool holdsFocus(quint64 window) const override;
    void setFocusGainedHandler(std::function<void()> handler) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11PanelActivation(X11Properties properties, std::shared_ptr<X11KeyboardHandoff> handoff,
        std::shared_ptr<X11KeyboardWatchdog> watchdog);
    // False while another client (the hotkey's own passive grab until its key is released)
    // holds the keyboard.
    bool tryGrab();
    void keepOutOfWindowLists();
    void release();

    X11Properties m_x11;
    std::shared_ptr<X11KeyboardHandoff> m_handoff;
    std::shared_ptr<X11KeyboardWatchdog> m_watchdog;
    xcb_atom_t m_activeWindowAtom = XCB_ATOM_NONE;
    quint32 m_window = 0;
    // What the grab is made on, mapped only while it is held: the keyboard guard ends the grab by
    // unmapping it should this process be stopped meanwhile (the root cannot be unmapped).
    xcb_window_t m_grabWindow = XCB_WINDOW_NONE;
    bool m_redirecting = false;
    bool m_grabbed = false;
    bool m_grabWindowMapped = false;
    quint64 m_holds = 0; // grabs taken so far: names the one a let-go is about
    std::function<void()> m_focusGained;
    QTimer m_retry;
    QTimer m_limit;
};

} // namespace quorvel
