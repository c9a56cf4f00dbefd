/*
 * Keeps per-source delivery times and block lengths, from which newlyQuiet() judges who has fallen
 * silent. Deliveries count from the start, even before watchFrom(), so block lengths are already
 * learned when the watch begins. Once told, a source is no longer awaited and is not reported
 * again.
 */
#include "core/recording/RecordingSoundWatch.h"

#include <algorithm>

namespace quorvel {

RecordingSoundWatch::RecordingSoundWatch(int sources)
    : m_sources(static_cast<std::size_t>(std::max(1, sources)))
{
}

void RecordingSoundWatch::setActive(int source, bool active)
{
    if (source >= 0 && static_cast<std::size_t>(source) < m_sources.size())
        m_sources[source].active = active;
}

void RecordingSoundWatch::watchFrom(std::int64_t nanoseconds)
{
    m_watching = true;
    m_from = nanoseconds;
}

void RecordingSoundWatch::delivered(int source, std::int64_t nanoseconds, std::int64_t blockNanoseconds)
{
    if (source < 0 || static_cast<std::size_t>(source) >= m_sources.size())
        return;
    Source& entry = m_sources[source];
    // Pieces handed over much faster than they play belong to one block: a source that delivers
    // two seconds at once hands them over in pieces.
    const bool sameBlock = entry.delivered && nanoseconds - entry.lastDelivery < entry.lastPiece / 2;
    // Four pieces of 500 ms arriving 10 ms apart are each within 250 ms of the last, so the block
    // grows to 2 s; a piece arriving 400 ms later would start a new block.
    entry.block = sameBlock ? entry.block + blockNanoseconds : blockNanoseconds;
    entry.lastPiece = blockNanoseconds;
    entry.delivered = true;
    entry.lastDelivery = std::max(entry.lastDelivery, nanoseconds);
    entry.longestBlock = std::max(entry.longestBlock, entry.block);
}

void RecordingSoundWatch::missing(int source, std::int64_t nanoseconds)
{
    // The value replaces the earlier one instead of adding to it, so the caller passes the whole
    // gap so far.
    if (source >= 0 && static_cast<std::size_t>(source) < m_sources.size())
        m_sources[source].missing = nanoseconds;
}

bool RecordingSoundWatch::everyoneDelivered() const
{
    return std::all_of(m_sources.begin(), m_sources.end(),
        [](const Source& entry) { return !entry.active || entry.delivered; });
}

bool RecordingSoundWatch::isAwaited(int source) const
{
    if (source < 0 || static_cast<std::size_t>(source) >= m_sources.size())
        return false;
    const Source& entry = m_sources[source];
    return entry.active && entry.delivered && !entry.told;
}

std::vector<int> RecordingSoundWatch::newlyQuiet(std::int64_t nanoseconds)
{
    std::vector<int> quiet;
    if (!m_watching)
        return quiet;
    for (std::size_t source = 0; source < m_sources.size(); ++source) {
        Source& entry = m_sources[source];
        if (!entry.active || entry.told)
            continue;
        // Time before the watch began is not held against a source: last delivery at 2 s and a
        // watch from 5 s count from 5 s.
        const std::int64_t since = entry.delivered ? std::max(m_from, entry.lastDelivery) : m_from;
        // A source with 2 s blocks is quiet only after more than 3 s without a delivery.
        if (nanoseconds - since > allowedSilenceNanoseconds + entry.longestBlock
            || entry.missing > allowedSilenceNanoseconds) {
            entry.told = true;
            quiet.push_back(static_cast<int>(source));
        }
    }
    return quiet;
}

} // namespace quorvel
