/*
 * Runs each piece of work from its own timer, held in m_timers under its token until it fires, is
 * cancelled or the scheduler goes.
 */
#include "app/capture/TimerWorkScheduler.h"

#include <QTimer>

#include <cmath>

namespace quorvel {

TimerWorkScheduler::TimerWorkScheduler(QObject* parent)
    : QObject(parent)
{
}

TimerWorkScheduler::~TimerWorkScheduler()
{
    qDeleteAll(m_timers);
}

DelayedWorkScheduling::Token TimerWorkScheduler::schedule(double seconds, std::function<void()> work)
{
    const Token token = ++m_next;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token, work = std::move(work)] {
        // The entry goes before the work runs, so work that cancels its own token finds nothing.
        // The timer is still emitting here, hence deleteLater().
        if (QTimer* ran = m_timers.take(token))
            ran->deleteLater();
        work();
    });
    m_timers.insert(token, timer);
    // Seconds become whole milliseconds: 0.25 gives 250, and a negative delay gives 0.
    timer->start(int(std::lround(std::max(seconds, 0.0) * 1000)));
    return token;
}

void TimerWorkScheduler::cancel(Token token)
{
    if (QTimer* timer = m_timers.take(token)) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace quorvel
