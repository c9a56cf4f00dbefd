#pragma once

#include "core/clipboard/AutoPasteTargetWindows.h"
#include "platform/x11/X11Properties.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

namespace quorvel {

class X11Connection;

// The paste target's window through EWMH: the active window is the root's _NET_ACTIVE_WINDOW,
// watched by PropertyNotify on a private connection; activation is a _NET_ACTIVE_WINDOW request
// with source indication 2 (a pager), which window managers honour without focus-stealing
// checks. Held modifiers come from the pointer query's state. Clipboard fetches are the
// SelectionRequests the toolkit's own connection receives for CLIPBOARD, seen by a native
// event filter before the toolkit answers them.
class X11AutoPasteTargetWindows final : public QObject,
                                        public AutoPasteTargetWindows,
                                        public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Nothing when no X server answers.
    static std::unique_ptr<X11AutoPasteTargetWindows> create();
    ~X11AutoPasteTargetWindows() override;

    quint32 activeWindow() const override;
    bool exists(quint32 window) const override;
    bool requestActivation(quint32 window) override;
    void observeActiveWindow(std::function<void(quint32)> observer) override;
    bool modifiersHeld() const override;
    void observeClipboardFetch(std::function<void()> observer) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit X11AutoPasteTargetWindows(std::unique_ptr<X11Connection> connection);
    void handle(xcb_generic_event_t* event);

    std::unique_ptr<X11Connection> m_connection;
    X11Properties m_properties;
    xcb_atom_t m_activeWindowAtom;
    xcb_atom_t m_clipboardAtom;
    // Requests that only ask what is offered, not for the data.
    xcb_atom_t m_targetsAtom;
    xcb_atom_t m_timestampAtom;
    xcb_atom_t m_multipleAtom;
    std::function<void(quint32)> m_activeWindowObserver;
    std::function<void()> m_fetchObserver;
    bool m_filterInstalled = false;
};

} // namespace quorvel
