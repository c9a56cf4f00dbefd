/*
 * Keeps one candidate freeze and one armed set, and moves the first into the second under age and
 * window checks. arm() takes the candidate over, and consumeArmedSnapshot() empties the armed slot
 * before it judges what was in it. All times come from the one injected clock, so they can be
 * compared.
 */
#include "core/capture/TransientCaptureSnapshotCache.h"

namespace quorvel {

TransientCaptureSnapshotCache::TransientCaptureSnapshotCache(
    double maximumAge, double maximumArmedAge, Clock now)
    : m_maximumAge(maximumAge)
    , m_maximumArmedAge(maximumArmedAge)
    , m_now(std::move(now))
{
}

void TransientCaptureSnapshotCache::restartArmedAge()
{
    if (m_armed)
        m_armedAt = m_now();
}

void TransientCaptureSnapshotCache::clearArmed()
{
    m_armed.reset();
    m_armedAt.reset();
}

void TransientCaptureSnapshotCache::clearAll()
{
    m_candidate.reset();
    clearArmed();
}

bool TransientCaptureSnapshotCache::arm(const QSet<quint32>& currentWindowIDs)
{
    clearArmed();
    if (!m_candidate)
        return false;
    const double age = m_now() - m_candidate->createdAt;
    // A negative age means the clock went backwards, so the candidate counts as expired. One that
    // is merely for other windows stays for a later try.
    if (age < 0 || age > m_maximumAge) {
        m_candidate.reset();
        return false;
    }
    if (!m_candidate->windowIDs.intersects(currentWindowIDs))
        return false;
    m_armed = ArmedTransientCapture { m_candidate->displaySnapshots, m_candidate->windowCandidates };
    m_armedFrozenAt = m_candidate->createdAt;
    m_armedAt = m_now();
    m_candidate.reset();
    return true;
}

std::optional<ArmedTransientCapture> TransientCaptureSnapshotCache::consumeArmedSnapshot()
{
    std::optional<ArmedTransientCapture> armed = std::move(m_armed);
    const std::optional<double> armedAt = m_armedAt;
    clearArmed();
    if (!armed || !armedAt)
        return std::nullopt;
    const double age = m_now() - *armedAt;
    if (age < 0 || age > m_maximumArmedAge)
        return std::nullopt;
    // The freeze time is compared, not the arming time: frozen at 10, displays changed at 11,
    // armed at 12 gives nothing.
    if (m_displaysChangedAt && m_armedFrozenAt <= *m_displaysChangedAt)
        return std::nullopt;
    return armed;
}

void TransientCaptureSnapshotCache::noteDisplaysChanged()
{
    m_displaysChangedAt = m_now();
}

} // namespace quorvel
