#pragma once

#include "core/windows/FocusedWindowLocating.h"

namespace quorvel {

// The frame of the window the window manager names active (_NET_ACTIVE_WINDOW), decorations
// included, read on the application's own connection when asked. Main thread.
class X11FocusedWindowLocator final : public FocusedWindowLocating {
public:
    std::optional<QRect> focusedWindowFrame() override;
};

} // namespace quorvel
