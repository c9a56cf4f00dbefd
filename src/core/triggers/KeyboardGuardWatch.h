#pragma once

#include "core/triggers/ProcessSample.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace quorvel {

// When the keyboard guard looks at ombril and when it lets the keyboard go, without a clock of its
// own: a look is due at each key press (another client sees every press, whatever grab holds the
// keyboard) and at the start of a keyboard grab on a watched window; the verdict says whether the
// next look comes after `lookInterval` or only at the next such event. A process stopped by a
// signal cannot run until it is continued: the keyboard goes at once. One stopped by a tracer may
// be stopped for a moment only (strace stops it at every system call): the keyboard goes when two
// looks at least `lookInterval` apart find it stopped with no run between. A grab is watched for
// `longestGrabWatch` at most: ombril's own grabs are shorter, and another client's long grab (a
// screen locker's) must not keep the guard awake.
class KeyboardGuardWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds lookInterval { 50 };
    static constexpr std::chrono::milliseconds longestGrabWatch { 3000 };

    enum class Verdict { sleep, lookAgain, letGo };

    void grabBegan(std::uint32_t window, Clock::time_point now);
    void grabEnded(std::uint32_t window);
    Verdict look(const ProcessSample& sample, Clock::time_point now);

private:
    struct Look {
        ProcessSample sample;
        Clock::time_point at;
    };

    Verdict letGo();

    std::optional<Look> m_firstLookOfStop;
    std::map<std::uint32_t, Clock::time_point> m_grabs; // window → when its grab began
};

} // namespace quorvel
