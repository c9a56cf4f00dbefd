/*
 * Builds a probe that asks the X server, over the connection Qt already holds, whether Escape is
 * down. The application's connection is captured as a bare pointer, so the probe must not be
 * called once the application object is gone.
 */
#include "platform/x11/X11KeyState.h"

#include "platform/x11/XcbReply.h"

#include <QGuiApplication>

#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace quorvel {
namespace {

constexpr xcb_keysym_t escapeKeysym = 0xff1b;

} // namespace

std::function<bool()> X11KeyState::escapeHeldProbe()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t* connection = x11->connection();
    return [connection] {
        // The keycode is looked up each time: the layout may change while the app runs.
        std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
            xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
        const XcbReply<xcb_keycode_t> codes
            = xcbReply(xcb_key_symbols_get_keycode(symbols.get(), escapeKeysym));
        // Without either reply the key counts as not held.
        const auto keymap = xcbReply(xcb_query_keymap_reply, connection, xcb_query_keymap(connection));
        if (!codes || !keymap)
            return false;
        // Several keycodes may carry Escape; the list ends with XCB_NO_SYMBOL. The keymap has one
        // bit per keycode: code 9 is byte 1, bit 1.
        for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code) {
            if (keymap->keys[*code / 8] & (1 << (*code % 8)))
                return true;
        }
        return false;
    };
}

} // namespace quorvel
