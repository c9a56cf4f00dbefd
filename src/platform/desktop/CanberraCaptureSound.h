#pragma once

#include <functional>

struct ca_context;

namespace quorvel {

// The capture sound of the desktop's sound theme: "screen-capture", else "camera-shutter",
// else the X bell. A capture while the sound still plays starts it again. The sound library (and
// the audio decoders it brings) is loaded at the first capture, not with the tray: most runs
// never take a screenshot. Main thread.
class CanberraCaptureSound {
public:
    // `bell` rings when the theme has neither sound (or no sound server answers, or the sound
    // library is missing).
    explicit CanberraCaptureSound(std::function<void()> bell);
    ~CanberraCaptureSound();
    CanberraCaptureSound(const CanberraCaptureSound&) = delete;
    CanberraCaptureSound& operator=(const CanberraCaptureSound&) = delete;

    void play();

private:
    struct Library;
    // Loads the library and makes the context once; whether there is one.
    bool ready();

    const Library* m_library = nullptr;
    bool m_loadTried = false;
    ca_context* m_context = nullptr;
    std::function<void()> m_bell;
};

} // namespace quorvel
