#include "core/status/SystemStatsSamplingThread.h"

#include <QString>
#include <QThread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace quorvel {

SystemStatsSamplingThread::SystemStatsSamplingThread(const char* name, std::chrono::microseconds interval)
    : m_interval(interval)
    , m_thread([this, name] { loop(name); })
{
}

SystemStatsSamplingThread::~SystemStatsSamplingThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SystemStatsSamplingThread::beginRun(
    std::shared_ptr<SystemStatsSampler> sampler, SystemStatsSamplingScope scope, Deliver deliver)
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingRun = Run { std::move(sampler), std::move(scope), std::move(deliver) };
        m_endRun = false;
    }
    m_wake.notify_one();
}

void SystemStatsSamplingThread::endRun()
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingRun.reset();
        m_endRun = true;
    }
    m_wake.notify_one();
}

void SystemStatsSamplingThread::loop(const char* name)
{
    QThread::currentThread()->setObjectName(QLatin1StringView(name));
#if defined(__linux__)
    // The leeway: the kernel may defer our wake-ups by this much to coalesce them.
    ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(std::chrono::nanoseconds(m_interval).count() / 5),
        0, 0, 0);
#endif
    using Clock = std::chrono::steady_clock;
    std::optional<Run> run;
    Clock::time_point deadline;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stopping)
            return;
        if (m_endRun) {
            m_endRun = false;
            run.reset();
        }
        if (m_pendingRun) {
            run = std::move(m_pendingRun);
            m_pendingRun.reset();
            lock.unlock();
            // The baseline comes first; the first sample is one interval away.
            run->sampler->prime(run->scope);
            lock.lock();
            deadline = Clock::now() + m_interval;
            continue;
        }
        if (!run) {
            m_wake.wait(lock);
            continue;
        }
        if (m_wake.wait_until(lock, deadline) == std::cv_status::no_timeout && Clock::now() < deadline)
            continue; // a change of run or a stop; looked at above
        lock.unlock();
        run->deliver(run->sampler->sample(run->scope));
        lock.lock();
        // After a long stall (suspend), the next sample is one interval from now, not a burst.
        deadline = std::max(deadline + m_interval, Clock::now());
    }
}

} // namespace quorvel
