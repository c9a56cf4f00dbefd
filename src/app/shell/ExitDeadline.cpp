#include "app/shell/ExitDeadline.h"

#include "core/foundation/WriteProgress.h"
#include "core/recording/RecordingWorkProgress.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quorvel::ExitDeadline {
namespace {

using Clock = std::chrono::steady_clock;

Clock::duration durationOf(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    bool watching = false;
    Clock::time_point deadline;
    // Set while the deadline follows recording work instead.
    std::optional<Clock::duration> stall;
    Clock::time_point lastProgress;
    std::string stillRunning;
    std::string partialFile;
    // Set from a quit asked by a signal until the main thread arms a deadline of its own.
    bool mainThreadSilent = false;
    std::shared_ptr<const WriteProgress> write;
    Clock::duration writeStall {};
    std::string writeWork;
    std::optional<Clock::time_point> limit;
    Clock::duration limitLength {};

    // Read again each time the watcher wakes: a write's progress moves it without a notice.
    Clock::time_point effectiveDeadline() const
    {
        Clock::time_point own = stall ? lastProgress + *stall : deadline;
        if (write && write->underWay())
            own = std::max(own, write->lastMoved() + writeStall);
        return limit ? std::min(own, *limit) : own;
    }
    bool limitReached() const { return limit && Clock::now() >= *limit; }
};

std::string wholeSeconds(Clock::duration duration)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) + " s";
}

// What the write was doing when the process ends, or nothing when it was done.
std::string writeState(const Watch& state, bool atLimit)
{
    if (!state.write || !state.write->underWay())
        return {};
    if (!atLimit)
        return state.writeWork + ", which wrote nothing for " + wholeSeconds(state.writeStall);
    switch (state.write->phase()) {
    case WriteProgress::Phase::waitingForDisk:
        return state.writeWork + ", which was waiting for the disk to take its bytes";
    case WriteProgress::Phase::writing:
        return state.writeWork + ", which was still writing";
    case WriteProgress::Phase::tending:
    case WriteProgress::Phase::queued:
        return state.writeWork + ", with a newer history still to write";
    case WriteProgress::Phase::idle:
        break;
    }
    return {};
}

// What was running is given up: whoever started the quit (a session manager, a script) must not
// take the end for a clean one.
constexpr int givenUpStatus = 1;

// Never destroyed: the watcher may outlive every static of the process.
Watch& watch()
{
    static Watch* const shared = new Watch;
    return *shared;
}

void waitForDeadline()
{
    Watch& state = watch();
    // Held until the end: work that would complete its file now waits, so the file removed
    // below is never one that has just become the only copy of the recording.
    std::unique_lock lock(state.mutex);
    while (Clock::now() < state.effectiveDeadline())
        state.changed.wait_until(lock, state.effectiveDeadline());
    if (!state.partialFile.empty())
        ::unlink(state.partialFile.c_str());
    const bool atLimit = state.limitReached();
    std::string running = state.stillRunning;
    if (state.stall && !running.empty())
        running += atLimit ? ", which was still writing"
                           : ", which wrote nothing for " + wholeSeconds(*state.stall);
    // The write's own words say more than its bare name among what the quit still waited for.
    if (const std::string write = writeState(state, atLimit); !write.empty()) {
        const std::size_t named = running.find(state.writeWork);
        if (named != std::string::npos)
            running.replace(named, state.writeWork.size(), write);
        else
            running += (running.empty() ? "" : ", and ") + write;
    }
    if (state.mainThreadSilent) {
        running = "what the main thread had not saved yet" + (running.empty() ? "" : ", and " + running);
        std::fprintf(stderr,
            "Ombril: quitting took too long; the main thread did not answer, ending at its limit of %s. "
            "Given up: %s.\n",
            wholeSeconds(state.limitLength).c_str(), running.c_str());
    } else {
        if (running.empty())
            running = "nothing known";
        if (atLimit)
            std::fprintf(stderr, "Ombril: quitting took too long; ending at its limit of %s. Given up: %s.\n",
                wholeSeconds(state.limitLength).c_str(), running.c_str());
        else
            std::fprintf(
                stderr, "Ombril: quitting took too long; ending now. Still running: %s.\n", running.c_str());
    }
    std::fflush(stderr);
    std::_Exit(givenUpStatus);
}

// With the mutex held. Only the first limit counts.
void setLimit(Watch& state, Clock::time_point limit, double seconds)
{
    if (state.limit)
        return;
    state.limit = limit;
    state.limitLength = durationOf(seconds);
    if (state.watching)
        state.changed.notify_all();
}

// With the mutex held.
void startWatching(Watch& state)
{
    if (std::exchange(state.watching, true))
        state.changed.notify_all();
    else
        std::thread(waitForDeadline).detach();
}

class WorkProgress final : public RecordingWorkProgress {
public:
    void advanced() override
    {
        Watch& state = watch();
        const std::lock_guard lock(state.mutex);
        state.lastProgress = Clock::now();
    }
    void fileStarted(const QString& path) override
    {
        Watch& state = watch();
        const std::lock_guard lock(state.mutex);
        state.partialFile = QFile::encodeName(path).toStdString();
    }
    void fileCompleted() override
    {
        Watch& state = watch();
        const std::lock_guard lock(state.mutex);
        state.partialFile.clear();
    }
};

} // namespace

void limitTo(double seconds)
{
    Watch& state = watch();
    const Clock::time_point limit = Clock::now() + durationOf(seconds);
    const std::lock_guard lock(state.mutex);
    setLimit(state, limit, seconds);
}

void quitAsked(double seconds)
{
    Watch& state = watch();
    const Clock::time_point limit = Clock::now() + durationOf(seconds);
    const std::lock_guard lock(state.mutex);
    setLimit(state, limit, seconds);
    if (state.watching)
        return;
    // Nothing but the limit: the main thread, once it takes the quit, arms its own deadlines.
    state.deadline = *state.limit;
    state.mainThreadSilent = true;
    startWatching(state);
}

void arm(double seconds, const std::string& stillRunning)
{
    Watch& state = watch();
    const Clock::time_point deadline = Clock::now() + durationOf(seconds);
    const std::lock_guard lock(state.mutex);
    state.deadline = deadline;
    state.stall.reset();
    state.stillRunning = stillRunning;
    state.mainThreadSilent = false;
    startWatching(state);
}

void armWhileWorkMoves(double stallSeconds, const std::string& work)
{
    Watch& state = watch();
    const std::lock_guard lock(state.mutex);
    if (!state.stall)
        state.lastProgress = Clock::now();
    state.stall = durationOf(stallSeconds);
    state.stillRunning = work;
    state.mainThreadSilent = false;
    startWatching(state);
}

void spareWhileWriting(
    std::shared_ptr<const WriteProgress> write, double stallSeconds, const std::string& work)
{
    Watch& state = watch();
    const std::lock_guard lock(state.mutex);
    state.write = std::move(write);
    state.writeStall = durationOf(stallSeconds);
    state.writeWork = work;
}

std::shared_ptr<RecordingWorkProgress> workProgress()
{
    static const auto* const shared
        = new std::shared_ptr<RecordingWorkProgress>(std::make_shared<WorkProgress>());
    return *shared;
}

} // namespace quorvel::ExitDeadline
