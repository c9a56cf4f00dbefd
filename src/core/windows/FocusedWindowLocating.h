#pragma once

#include <QRect>

#include <optional>

namespace quorvel {

// Where the window that has the keyboard focus lies, whatever program it belongs to. Main thread.
class FocusedWindowLocating {
public:
    virtual ~FocusedWindowLocating() = default;
    // Its frame on the desktop, in device pixels; nothing when no window has the focus.
    virtual std::optional<QRect> focusedWindowFrame() = 0;
};

// Without a window manager to ask: the focus is nowhere known.
class UnavailableFocusedWindowLocator final : public FocusedWindowLocating {
public:
    std::optional<QRect> focusedWindowFrame() override { return std::nullopt; }
};

} // namespace quorvel
