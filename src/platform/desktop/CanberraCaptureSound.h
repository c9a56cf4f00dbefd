#pragma once

#include <functional>

struct ca_context;

namespace quorvel {

// The capture sound of the desktop's sound theme: "screen-capture", else "camera-shutter",
// else the X bell. A capture while the sound still plays starts it again. Main thread.
class CanberraCaptureSound {
public:
    // `bell` rings when the theme has neither sound (or no sound server answers).
    explicit CanberraCaptureSound(std::function<void()> bell);
    ~CanberraCaptureSound();
    CanberraCaptureSound(const CanberraCaptureSound&) = delete;
    CanberraCaptureSound& operator=(const CanberraCaptureSound&) = delete;

    void play();

private:
    ca_context* m_context = nullptr;
    std::function<void()> m_bell;
};

} // namespace quorvel
