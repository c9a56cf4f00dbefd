#pragma once

#include <functional>

namespace quorvel {

// Whether a key is held anywhere on the desktop right now, read from the X server's keymap,
// so a badge that never has focus can still notice Escape.
namespace X11KeyState {
// Nothing (an empty function) when the application does not run on an X11 display.
std::function<bool()> escapeHeldProbe();
} // namespace X11KeyState

} // namespace quorvel
