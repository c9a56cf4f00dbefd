#pragma once

#include <atomic>
#include <chrono>

namespace quorvel {

// How the saves of the user's data are getting on, told by the thread that writes and read by any
// other: a quit waits for a save for as long as its bytes keep reaching the file, gives up on one
// whose bytes stopped, and never ends between two saves while a newer state waits to be written.
class WriteProgress {
public:
    using Clock = std::chrono::steady_clock;

    // What a save under way is doing, for the line that says what a quit gave up.
    enum class Phase { idle, queued, tending, writing, waitingForDisk };

    void started();
    // More bytes were handed to the file or reached the disk.
    void advanced();
    void finished();
    // The writer is inside a call that waits for the disk to take bytes already handed over (a
    // sync). That is the disk moving them, so it counts as movement for as long as it lasts: a
    // busy disk can take seconds. A disk that never answers is left to the quit's own limit.
    void waitingForDisk(bool waiting);
    // A newer state waits for the writer. It is a save under way: the quit must not end in the
    // gap before its turn comes.
    void queued(bool waiting);
    // The saver's own work around the bytes (taking the state to write, then removing the images
    // no saved state names). Calls nest. It counts as movement, like the gap before a queued save.
    void tendingBegan();
    void tendingEnded();

    // A save is writing, queued or being tended.
    bool underWay() const;
    Phase phase() const;
    // Under way, and bytes moved within `window` of now (or no bytes are due yet).
    bool movedWithin(Clock::duration window) const;
    // When bytes last moved (or a write began or ended); now while they are not due (waiting for
    // the disk, or between two writes); the epoch before any write.
    Clock::time_point lastMoved() const;

private:
    void touch();
    bool bytesDue() const;

    std::atomic<bool> m_writing { false };
    std::atomic<bool> m_waitingForDisk { false };
    std::atomic<bool> m_queued { false };
    std::atomic<int> m_tending { 0 };
    std::atomic<Clock::rep> m_lastMoved { 0 };
};

} // namespace quorvel
