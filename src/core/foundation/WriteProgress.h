#pragma once

#include <atomic>
#include <chrono>

namespace quorvel {

// How a long write of the user's data is getting on, told by the thread that writes and read by
// any other: a quit waits for such a write for as long as its bytes keep reaching the file, and
// gives up on one whose bytes stopped.
class WriteProgress {
public:
    using Clock = std::chrono::steady_clock;

    void started();
    // More bytes were handed to the file or reached the disk.
    void advanced();
    void finished();
    // The writer is inside a call that waits for the disk to take bytes already handed over (a
    // sync). That is the disk moving them, so it counts as movement for as long as it lasts: a
    // process cannot end in the middle of such a call anyway, and a busy disk can take seconds.
    void waitingForDisk(bool waiting);

    bool isWriting() const { return m_writing.load(); }
    // Writing, and bytes moved within `window` of now.
    bool movedWithin(Clock::duration window) const;
    // When bytes last moved (or a write began or ended; now while waiting for the disk); the
    // epoch before any write.
    Clock::time_point lastMoved() const;

private:
    void touch();

    std::atomic<bool> m_writing { false };
    std::atomic<bool> m_waitingForDisk { false };
    std::atomic<Clock::rep> m_lastMoved { 0 };
};

} // namespace quorvel
