#include "app/shell/ExitDeadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quorvel::ExitDeadline {
namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Clock::time_point> deadline;
    std::string stillRunning;
    int exitCode = 0;
};

// Never destroyed: the watcher may outlive every static of the process.
Watch& watch()
{
    static Watch* const shared = new Watch;
    return *shared;
}

void waitForDeadline()
{
    Watch& state = watch();
    std::unique_lock lock(state.mutex);
    while (Clock::now() < *state.deadline)
        state.changed.wait_until(lock, *state.deadline);
    std::fprintf(stderr, "Ombril: quitting took too long; ending now. Still running: %s.\n",
        state.stillRunning.empty() ? "nothing known" : state.stillRunning.c_str());
    std::fflush(stderr);
    std::_Exit(state.exitCode);
}

} // namespace

void arm(double seconds, const std::string& stillRunning, int exitCode)
{
    Watch& state = watch();
    const Clock::time_point deadline
        = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::lock_guard lock(state.mutex);
    const bool first = !state.deadline;
    state.deadline = deadline;
    state.stillRunning = stillRunning;
    state.exitCode = exitCode;
    if (first)
        std::thread(waitForDeadline).detach();
    else
        state.changed.notify_all();
}

} // namespace quorvel::ExitDeadline
