#pragma once

#include "core/shell/WideTrayItem.h"

#include <QSize>
#include <QTimer>

#include <memory>

#include <xcb/xcb.h>

namespace quorvel {

class X11Connection;

// The wide tray item as an XEmbed client of the freedesktop system tray: a window of its own,
// offered to the owner of the tray selection, whose size hints ask for the picture's width. It
// hears of a tray starting from the MANAGER message on the root and of one going from the
// owner's destruction, and paints when exposed or given a new picture: every change arrives as
// an X event, so an idle item does nothing. Main thread.
class X11WideTrayItem final : public WideTrayItem {
public:
    // Nothing without an X server, or one whose pixels are not 32 bits wide.
    static std::unique_ptr<X11WideTrayItem> open();
    ~X11WideTrayItem() override;

    State state() const override { return m_state; }
    void setImage(const QImage& image) override;
    int height() const override;

private:
    struct Atoms {
        xcb_atom_t selection = XCB_ATOM_NONE;
        xcb_atom_t opcode = XCB_ATOM_NONE;
        xcb_atom_t manager = XCB_ATOM_NONE;
        xcb_atom_t xembedInfo = XCB_ATOM_NONE;
        xcb_atom_t wmName = XCB_ATOM_NONE;
        xcb_atom_t utf8 = XCB_ATOM_NONE;
    };

    explicit X11WideTrayItem(std::unique_ptr<X11Connection> connection);
    void handle(xcb_generic_event_t* event);
    void handleOwnWindow(xcb_generic_event_t* event, uint8_t type);
    void watchManager(xcb_window_t manager);
    void dock();
    void withdraw();
    void refuse();
    void judge();
    void setState(State state);
    void describeWindow();
    void askForSize();
    void paint();
    // Events that arrived while this waited for a reply outside the event handler.
    void drainLater();

    std::unique_ptr<X11Connection> m_connection;
    Atoms m_atoms;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_gcontext_t m_gc = 0;
    QImage m_image;
    QSize m_wanted;
    QSize m_size;
    bool m_embedded = false;
    bool m_mapped = false;
    bool m_backgroundSeen = false; // told since the item was last placed or sized
    // The tray squared the item or never took it: no new offer until another tray starts.
    bool m_refused = false;
    State m_state = State::unavailable;
    // Single shot: how long a tray may take to embed the item or settle its width.
    QTimer m_verdict;
};

} // namespace quorvel
