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
    const std::int64_t end = startFrame + frames;
    m_reached[source] = std::max(m_reached[source], end);
    // What overlaps a stretch already handed on is dropped.
    const std::int64_t skipped = std::clamp<std::int64_t>(m_handedOn - startFrame, 0, frames);
    if (skipped == frames)
        return;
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

std::optional<RecordingAudioMix::Chunk> RecordingAudioMix::take()
{
    const std::int64_t furthest = *std::max_element(m_reached.begin(), m_reached.end());
    std::int64_t everyone = furthest;
    for (std::size_t source = 0; source < m_reached.size(); ++source) {
        if (m_active[source])
            everyone = std::min(everyone, m_reached[source]);
    }
    return handOn(std::max(everyone, furthest - m_waitFrames));
}

std::optional<RecordingAudioMix::Chunk> RecordingAudioMix::flush()
{
    return handOn(*std::max_element(m_reached.begin(), m_reached.end()));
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
    m_handedOn = until;
    return chunk;
}

} // namespace quorvel
