/*
 * Sums several audio sources into one gapless track. add places samples in m_pending, whose first
 * sample belongs to frame m_handedOn, and take and flush cut stretches off its front through
 * handOn. m_reached holds how far each source has come and decides both what add drops and how far
 * take may go.
 */
#include "core/recording/RecordingAudioMix.h"

#include <algorithm>

namespace quorvel {

RecordingAudioMix::RecordingAudioMix(int sources, std::int64_t waitFrames)
    : m_waitFrames(std::max<std::int64_t>(0, waitFrames))
    , m_reached(static_cast<std::size_t>(std::max(1, sources)), 0)
    , m_active(static_cast<std::size_t>(std::max(1, sources)), true)
{
}

void RecordingAudioMix::add(
    int source, std::int64_t startFrame, const float* interleaved, std::int64_t frames)
{
    if (source < 0 || static_cast<std::size_t>(source) >= m_reached.size() || frames <= 0)
        return;
    // What overlaps a stretch already handed on, or already covered by this source, is dropped.
    const std::int64_t covered = std::max(m_handedOn, m_reached[source]);
    // Has to follow the reading of the old value above, or the block would count as covered by
    // itself. It advances even when the whole block is dropped, so a late source can catch up.
    m_reached[source] = std::max(m_reached[source], startFrame + frames);
    const std::int64_t skipped = std::clamp<std::int64_t>(covered - startFrame, 0, frames);
    if (skipped == frames)
        return;
    // With 100 handed on, this source at 120 and 30 frames starting at 110, 10 are skipped; the
    // other 20 go in at frame offset 20, which is sample 40.
    const std::size_t offset = static_cast<std::size_t>(startFrame + skipped - m_handedOn) * channels;
    const std::size_t count = static_cast<std::size_t>(frames - skipped) * channels;
    if (m_pending.size() < offset + count)
        m_pending.resize(offset + count, 0.0f);
    const float* from = interleaved + skipped * channels;
    for (std::size_t i = 0; i < count; ++i)
        m_pending[offset + i] = std::clamp(m_pending[offset + i] + from[i], -1.0f, 1.0f);
}

void RecordingAudioMix::setActive(int source, bool active)
{
    if (source >= 0 && static_cast<std::size_t>(source) < m_active.size())
        m_active[source] = active;
}

std::int64_t RecordingAudioMix::reached(int source) const
{
    return source >= 0 && static_cast<std::size_t>(source) < m_reached.size() ? m_reached[source] : 0;
}

std::int64_t RecordingAudioMix::missing(int source) const
{
    if (source < 0 || static_cast<std::size_t>(source) >= m_reached.size() || !m_active[source])
        return 0;
    return std::max<std::int64_t>(0, m_handedOn - m_reached[source]);
}

std::optional<RecordingAudioMix::Chunk> RecordingAudioMix::take(std::int64_t present)
{
    std::int64_t everyone = present;
    for (std::size_t source = 0; source < m_reached.size(); ++source) {
        if (m_active[source])
            everyone = std::min(everyone, m_reached[source]);
    }
    // The slowest active source sets the limit until the wait runs out. With present 1000, a wait
    // of 200 and sources at 700 and 900, the stretch ends at 800 rather than 700. With no active
    // source it ends at present.
    return handOn(std::max(everyone, present - m_waitFrames));
}

std::optional<RecordingAudioMix::Chunk> RecordingAudioMix::flush(std::int64_t end)
{
    std::optional<Chunk> rest = handOn(end);
    m_pending.clear();
    return rest;
}

std::optional<RecordingAudioMix::Chunk> RecordingAudioMix::handOn(std::int64_t until)
{
    if (until <= m_handedOn)
        return std::nullopt;
    Chunk chunk;
    chunk.startFrame = m_handedOn;
    const std::size_t count = static_cast<std::size_t>(until - m_handedOn) * channels;
    // A stretch nobody covered is silence.
    if (m_pending.size() < count)
        m_pending.resize(count, 0.0f);
    chunk.samples.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(count));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(count));
    // Moves together with the erase above, so that index 0 of m_pending stays the first frame not
    // handed on.
    m_handedOn = until;
    return chunk;
}

} // namespace quorvel
