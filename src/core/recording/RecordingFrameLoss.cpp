/*
 * Counts lost frames from gaps in the frame numbers and failed writes, and signals once, when one
 * second's losses reach the threshold: 3 at 30 fps, never below 2.
 */
#include "core/recording/RecordingFrameLoss.h"

#include <algorithm>

namespace quorvel {

RecordingFrameLoss::RecordingFrameLoss(int framesPerSecond)
    : m_framesPerSecond(std::max(1, framesPerSecond))
    , m_noticeable(std::max(2, m_framesPerSecond / 10))
{
}

bool RecordingFrameLoss::captured(std::int64_t frameNumber, bool written)
{
    // The first frame has no predecessor and skips nothing. After frame 10, an unwritten frame 13
    // counts 3: two skipped and itself.
    const std::int64_t skipped = m_last ? std::max<std::int64_t>(0, frameNumber - *m_last - 1) : 0;
    const std::int64_t missing = skipped + (written ? 0 : 1);
    m_last = frameNumber;
    m_lost += missing;
    const std::int64_t second = frameNumber / m_framesPerSecond;
    if (second != m_second) {
        m_second = second;
        m_lostThisSecond = 0;
    }
    // Slots skipped across a second's end count in the second they were noticed in.
    m_lostThisSecond += missing;
    if (m_reported || m_lostThisSecond < m_noticeable)
        return false;
    m_reported = true;
    return true;
}

} // namespace quorvel
