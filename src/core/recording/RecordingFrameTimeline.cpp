#include "core/recording/RecordingFrameTimeline.h"

#include <algorithm>

namespace quorvel {

RecordingFrameTimeline::RecordingFrameTimeline(int framesPerSecond)
    : m_frameNanoseconds(1'000'000'000LL / std::max(1, framesPerSecond))
{
}

void RecordingFrameTimeline::resume()
{
    if (m_paused)
        m_reanchor = true;
    m_paused = false;
}

std::optional<std::int64_t> RecordingFrameTimeline::outputNanoseconds(std::int64_t nanoseconds) const
{
    if (m_paused || m_reanchor)
        return std::nullopt;
    return nanoseconds - m_offset;
}

std::optional<std::int64_t> RecordingFrameTimeline::frameNumber(std::int64_t nanoseconds)
{
    if (m_paused)
        return std::nullopt;
    if (m_reanchor) {
        const std::int64_t next = m_last ? *m_last + 1 : 0;
        m_offset = nanoseconds - next * m_frameNanoseconds;
        m_reanchor = false;
    }
    const std::int64_t since = nanoseconds - m_offset;
    std::int64_t number = (since + m_frameNanoseconds / 2) / m_frameNanoseconds;
    if (m_last && number <= *m_last) {
        // Grab jitter put two frames on one slot: the later one takes the next slot, as long as
        // that lies at most one frame ahead of its capture time.
        number = *m_last + 1;
        if (number * m_frameNanoseconds > since + m_frameNanoseconds)
            return std::nullopt;
    }
    m_last = number;
    return number;
}

} // namespace quorvel
