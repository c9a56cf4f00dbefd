#pragma once

#include <chrono>
#include <functional>

namespace quorvel {

// A repeating timer on the main thread: the clipboard poll. Tests drive a fake one.
class ClipboardPollTimer {
public:
    virtual ~ClipboardPollTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

} // namespace quorvel
