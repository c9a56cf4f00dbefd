#include "core/foundation/WriteProgress.h"

namespace quorvel {

void WriteProgress::started()
{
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

WriteProgress::Clock::time_point WriteProgress::lastMoved() const
{
    if (m_waitingForDisk.load())
        return Clock::now();
    return Clock::time_point(Clock::duration(m_lastMoved.load()));
}

bool WriteProgress::movedWithin(Clock::duration window) const
{
    return isWriting() && Clock::now() - lastMoved() < window;
}

void WriteProgress::touch()
{
    m_lastMoved = Clock::now().time_since_epoch().count();
}

} // namespace quorvel
