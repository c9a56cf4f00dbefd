#pragma once

#include <QtGlobal>

#include <functional>

namespace quorvel {

// Runs work on the main thread after a delay, and takes it back before it ran. Tests drive a
// fake one on their own clock.
class DelayedWorkScheduling {
public:
    using Token = quint64; // never 0

    virtual ~DelayedWorkScheduling() = default;
    virtual Token schedule(double seconds, std::function<void()> work) = 0;
    // Nothing for a token that ran, was cancelled or is 0.
    virtual void cancel(Token token) = 0;

protected:
    DelayedWorkScheduling() = default;
    DelayedWorkScheduling(const DelayedWorkScheduling&) = default;
    DelayedWorkScheduling& operator=(const DelayedWorkScheduling&) = default;
};

} // namespace quorvel
