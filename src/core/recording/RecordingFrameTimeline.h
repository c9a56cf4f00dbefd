#pragma once

#include <cstdint>
#include <optional>

namespace quorvel {

// Output frame numbers of captured frames, stamped on the monotonic clock. Paused stretches
// leave no gap: the first frame after a resume comes one frame after the last one written. A
// frame that would land on a slot already written takes the next one when that is at most a
// frame ahead of its time, and is dropped otherwise (the grabber ran early).
class RecordingFrameTimeline {
public:
    explicit RecordingFrameTimeline(int framesPerSecond);

    // The frame number for a frame captured at `nanoseconds`, or nothing to drop it.
    std::optional<std::int64_t> frameNumber(std::int64_t nanoseconds);
    // Where sound captured at `nanoseconds` belongs on the output's clock, in nanoseconds from the
    // first frame; nothing before the first frame, while paused, and after a resume until its
    // first frame has fixed the clock again.
    std::optional<std::int64_t> outputNanoseconds(std::int64_t nanoseconds) const;
    void pause() { m_paused = true; }
    void resume();
    bool isPaused() const { return m_paused; }

private:
    const std::int64_t m_frameNanoseconds;
    bool m_paused = false;
    bool m_reanchor = true;
    std::int64_t m_offset = 0;
    std::optional<std::int64_t> m_last;
};

} // namespace quorvel
