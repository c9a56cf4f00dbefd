#pragma once

#include <functional>

namespace quorvel {

// Runs a piece of work once after a delay, on the main thread. Tests put a fake clock behind it.
struct AutoPasteSequenceScheduler {
    std::function<void(double delaySeconds, std::function<void()> work)> schedule;

    // A precise single-shot timer on the main thread.
    static AutoPasteSequenceScheduler live();
};

} // namespace quorvel
