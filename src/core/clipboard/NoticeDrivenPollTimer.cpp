/*
 * Remembers only whether polling was started; the interval and the tick are dropped, so the
 * callback is never called.
 */
#include "core/clipboard/NoticeDrivenPollTimer.h"

namespace quorvel {

void NoticeDrivenPollTimer::start(std::chrono::milliseconds, std::function<void()>)
{
    m_active = true;
}

void NoticeDrivenPollTimer::stop()
{
    m_active = false;
}

bool NoticeDrivenPollTimer::isActive() const
{
    return m_active;
}

} // namespace quorvel
