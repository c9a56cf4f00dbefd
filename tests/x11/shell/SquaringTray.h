/*
 * Plays the desktop's tray inside a test process. The constructor creates a strip window, takes
 * the tray selection and announces it; from then on the connection's event handler does the work,
 * docking icons as their requests arrive. One counter is both the next free cell and the figure a
 * test reads.
 */
#pragma once

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Properties.h"

#include <xcb/xcb.h>

#include <array>
#include <memory>

// A system tray that gives every icon a square cell whatever width it asks for, as many trays
// do: it owns the tray selection, announces itself on the root, and embeds each icon that asks
// into the next cell of its strip at the top of the screen.
class SquaringTray {
public:
    static constexpr int cell = 24;

    SquaringTray()
        : m_x(quorvel::X11Connection::open())
    {
        xcb_connection_t* c = m_x->get();
        const xcb_window_t root = m_x->rootWindow();
        const quorvel::X11Properties properties(c, root);
        m_opcode = properties.atom("_NET_SYSTEM_TRAY_OPCODE");
        const xcb_atom_t selection = properties.atom("_NET_SYSTEM_TRAY_S0");
        m_strip = xcb_generate_id(c);
        // The values must follow the order of the mask bits: background pixel, then override
        // redirect, which keeps a window manager from placing or framing the strip.
        const std::array<uint32_t, 2> values { m_x->screen()->white_pixel, 1 };
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_strip, root, 800, 0, 10 * cell, cell, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, m_x->screen()->root_visual,
            XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values.data());
        xcb_map_window(c, m_strip);
        // Ownership comes before the announcement, because clients that hear it look up the
        // selection's owner to find the tray.
        xcb_set_selection_owner(c, m_strip, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t announce {};
        announce.response_type = XCB_CLIENT_MESSAGE;
        announce.format = 32;
        announce.window = root;
        announce.type = properties.atom("MANAGER");
        announce.data.data32[0] = XCB_CURRENT_TIME;
        announce.data.data32[1] = selection;
        announce.data.data32[2] = m_strip;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&announce));
        m_x->setEventHandler([this](xcb_generic_event_t* event) { embed(event); });
        xcb_flush(c);
    }

    // How many icons it has embedded.
    int embeddedIcons() const { return m_icons; }

private:
    void embed(xcb_generic_event_t* event)
    {
        // The top bit marks an event sent by another client, as dock requests are; left in, the
        // type would match nothing below.
        const uint8_t type = event->response_type & ~0x80;
        if (type == XCB_CONFIGURE_REQUEST) {
            squeeze(reinterpret_cast<xcb_configure_request_event_t*>(event)->window);
            return;
        }
        if (type == XCB_MAP_REQUEST) {
            xcb_map_window(m_x->get(), reinterpret_cast<xcb_map_request_event_t*>(event)->window);
            return;
        }
        if (type != XCB_CLIENT_MESSAGE)
            return;
        const auto* request = reinterpret_cast<xcb_client_message_event_t*>(event);
        // Opcode 0 asks to dock, and the value after it names the icon's window.
        if (request->type != m_opcode || request->data.data32[1] != 0)
            return;
        xcb_connection_t* c = m_x->get();
        const xcb_window_t icon = request->data.data32[2];
        // Cells fill from the left: with two icons docked, the third lands at x = 2 * 24 = 48.
        xcb_reparent_window(c, icon, m_strip, int16_t(m_icons * cell), 0);
        squeeze(icon);
        xcb_map_window(c, icon);
        ++m_icons;
    }

    void squeeze(xcb_window_t icon)
    {
        const std::array<uint32_t, 2> square { cell, cell };
        xcb_configure_window(
            m_x->get(), icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, square.data());
    }

    std::unique_ptr<quorvel::X11Connection> m_x;
    xcb_atom_t m_opcode = XCB_ATOM_NONE;
    xcb_window_t m_strip = XCB_WINDOW_NONE;
    // Does not drop when an icon leaves: an application that docks three windows in turn counts 3.
    int m_icons = 0;
};
