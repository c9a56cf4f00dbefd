#include "core/clipboard/RunLoopPollTimer.h"

namespace quorvel {

void RunLoopPollTimer::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    QObject::disconnect(m_connection);
    // A poll may come a little late; coarse timers let the system batch wake-ups.
    m_timer.setTimerType(Qt::CoarseTimer);
    m_connection = QObject::connect(&m_timer, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    m_timer.start(interval);
}

void RunLoopPollTimer::stop()
{
    m_timer.stop();
    QObject::disconnect(m_connection);
}

bool RunLoopPollTimer::isActive() const
{
    return m_timer.isActive();
}

} // namespace quorvel
