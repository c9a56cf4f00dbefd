#pragma once

#include <QImage>

#include <chrono>
#include <optional>

namespace quorvel {

// One window's own picture, free of what covers it, where the X server keeps one: while a
// compositing manager owns _NET_WM_CM_S<screen>, the frame window's off-screen pixmap is read
// through XComposite. Without a compositor, or for a window gone meanwhile, there is none and
// the capture service crops the window's rectangle from the frozen displays instead. Each call
// uses its own connection and waits at most `wait` for each answer.
class X11WindowImageProvider {
public:
    static constexpr std::chrono::milliseconds defaultWait { 10000 };

    explicit X11WindowImageProvider(std::chrono::milliseconds wait = defaultWait)
        : m_wait(wait)
    {
    }

    // Refuses the main thread; throws WindowImageProviderError.
    std::optional<QImage> capture(quint32 windowID) const;
    // Whether a compositing manager runs on the default screen now.
    static bool compositorRuns();

private:
    std::chrono::milliseconds m_wait;
};

} // namespace quorvel
