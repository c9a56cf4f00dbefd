/*
 * Keeps a few atomics that are set as a save proceeds and read without a lock, and derives from
 * them whether a save is under way and when it last moved. The stored time counts while bytes are
 * due or nothing is under way; otherwise the present moment stands in for it.
 */
#include "core/foundation/WriteProgress.h"

namespace quorvel {

void WriteProgress::started()
{
    // Stamped before the flag is set, so a reader that sees this write never judges it by the time
    // of an earlier one.
    touch();
    m_writing = true;
}

void WriteProgress::advanced()
{
    touch();
}

void WriteProgress::finished()
{
    touch();
    m_writing = false;
}

void WriteProgress::waitingForDisk(bool waiting)
{
    touch();
    m_waitingForDisk = waiting;
}

void WriteProgress::queued(bool waiting)
{
    m_queued = waiting;
}

void WriteProgress::tendingBegan()
{
    ++m_tending;
}

void WriteProgress::tendingEnded()
{
    touch();
    --m_tending;
}

bool WriteProgress::underWay() const
{
    return m_writing.load() || m_queued.load() || m_tending.load() > 0;
}

WriteProgress::Phase WriteProgress::phase() const
{
    if (m_writing.load())
        return m_waitingForDisk.load() ? Phase::waitingForDisk : Phase::writing;
    if (m_tending.load() > 0)
        return Phase::tending;
    return m_queued.load() ? Phase::queued : Phase::idle;
}

bool WriteProgress::bytesDue() const
{
    return m_writing.load() && !m_waitingForDisk.load();
}

WriteProgress::Clock::time_point WriteProgress::lastMoved() const
{
    if (underWay() && !bytesDue())
        return Clock::now();
    return Clock::time_point(Clock::duration(m_lastMoved.load()));
}

bool WriteProgress::movedWithin(Clock::duration window) const
{
    // With a window of 5 s, a write whose last bytes moved 6 s ago gives false, while a save that
    // is only queued gives true.
    return underWay() && Clock::now() - lastMoved() < window;
}

void WriteProgress::touch()
{
    m_lastMoved = Clock::now().time_since_epoch().count();
}

} // namespace quorvel
