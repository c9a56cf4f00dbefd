/*
 * Places samples by counting frames from an anchor time, which observe() sets first and moves only
 * when the count strays out of tolerance.
 */
#include "core/recording/RecordingSampleClock.h"

#include <algorithm>

namespace quorvel {

RecordingSampleClock::RecordingSampleClock(int sampleRate)
    : m_sampleRate(std::max(1, sampleRate))
{
}

void RecordingSampleClock::reset()
{
    m_anchor.reset();
    m_frames = 0;
    m_settled = false;
}

void RecordingSampleClock::observe(std::int64_t recordedNanoseconds, bool freshAnswer)
{
    if (!m_anchor) {
        m_anchor = recordedNanoseconds;
        return;
    }
    m_settled = m_settled || freshAnswer;
    const std::int64_t ahead = next() - recordedNanoseconds;
    // With a count at 10.0 s, a timing of 9.6 s keeps the anchor; 9.4 s puts the count 0.6 s ahead
    // and replaces it.
    if (ahead <= aheadToleranceNanoseconds && ahead >= -behindToleranceNanoseconds)
        return;
    m_anchor = recordedNanoseconds;
    m_frames = 0;
}

std::int64_t RecordingSampleClock::next() const
{
    return m_anchor.value_or(0) + m_frames * 1'000'000'000LL / m_sampleRate;
}

void RecordingSampleClock::advance(std::int64_t frames)
{
    m_frames += frames;
}

} // namespace quorvel
