/*
 * Adds up finished pauses in milliseconds and holds the start of an open one until resume closes
 * it.
 */
#include "core/recording/RecordingPauseLedger.h"

#include <algorithm>

namespace quorvel {

void RecordingPauseLedger::pause(const QDateTime& at)
{
    if (!m_pausedAt)
        m_pausedAt = at;
}

void RecordingPauseLedger::resume(const QDateTime& at)
{
    if (m_pausedAt)
        m_accumulatedMs += m_pausedAt->msecsTo(at);
    m_pausedAt.reset();
}

double RecordingPauseLedger::recordedSeconds(const QDateTime& startedAt, const QDateTime& now) const
{
    // An open pause ends the count: started at 0 s, paused at 10 s, asked at 25 s gives 10.
    const QDateTime end = m_pausedAt.value_or(now);
    return std::max<qint64>(0, startedAt.msecsTo(end) - m_accumulatedMs) / 1000.0;
}

} // namespace quorvel
