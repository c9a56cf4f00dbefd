#pragma once

#include <cstdint>
#include <optional>

namespace quorvel {

// Frame slots of the movie that went without a frame because grabbing, conversion or encoding
// could not keep up. The movie keeps its length (frames are numbered by their capture time), so a
// lost frame shows as a stutter; a few of them in one second of movie are worth telling the user,
// a single slot lost to the scheduler now and then is not.
class RecordingFrameLoss {
public:
    explicit RecordingFrameLoss(int framesPerSecond);

    // A frame was captured for slot `frameNumber` (ascending) and `written` into the movie or
    // dropped; slots skipped since the last one were never captured. True once: at the first
    // frame that brings the slots lost within one second of movie to `noticeable()`.
    bool captured(std::int64_t frameNumber, bool written);
    std::int64_t lost() const { return m_lost; }
    // Lost slots within one second of movie that the user will see.
    int noticeable() const { return m_noticeable; }

private:
    const int m_framesPerSecond;
    const int m_noticeable;
    std::optional<std::int64_t> m_last;
    std::int64_t m_lost = 0;
    // Slots lost since the first slot of the current second of movie.
    std::int64_t m_second = 0;
    std::int64_t m_lostThisSecond = 0;
    bool m_reported = false;
};

} // namespace quorvel
