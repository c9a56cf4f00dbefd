/*
 * Runs sampling as numbered runs on a separate thread and brings each snapshot back to the thread
 * that owns the service. start() raises the generation and hands the thread a new sampler and a
 * callback; the callback queues the snapshot, and deliver() passes it on only if its run number is
 * still current. stop() raises the generation as well, which outdates whatever is still queued.
 */
#include "core/status/SystemStatsService.h"

#include "core/status/SystemStatsSampler.h"
#include "core/status/SystemStatsSamplingThread.h"

#include <QPointer>
#include <QThread>

#include <cmath>
#include <memory>

namespace quorvel {

SystemStatsService::SystemStatsService(double intervalSeconds, SystemStatsReaders readers, QObject* parent)
    : QObject(parent)
    , m_interval(intervalSeconds > 0.001 ? intervalSeconds : 0.001)
    , m_readers(std::move(readers))
{
    // An interval of 0.5 s becomes 500000 microseconds; the lower bound in m_interval keeps this
    // at 1000 or more, and a NaN interval ends at that bound too.
    m_samplingThread = std::make_unique<SystemStatsSamplingThread>(
        threadName, std::chrono::microseconds(std::llround(m_interval * 1e6)));
}

SystemStatsService::~SystemStatsService()
{
    // Joins the thread: nothing is posted to us after this.
    m_samplingThread.reset();
}

void SystemStatsService::start(const SystemStatsSamplingScope& scope)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_running) {
        if (m_activeScope == scope)
            return;
        stop();
    }
    const std::uint64_t run = ++m_generation;
    m_activeScope = scope;
    m_running = true;

    auto sampler = std::make_shared<SystemStatsSampler>(m_readers);
    QPointer<SystemStatsService> self(this);
    auto deliver = [self, run](const SystemStatsSnapshot& snapshot) {
        // Runs on the sampling thread: only the pointer is carried across, the service is
        // looked at on its own thread.
        QMetaObject::invokeMethod(
            self.data(),
            [self, run, snapshot] {
                if (self)
                    self->deliver(run, snapshot);
            },
            Qt::QueuedConnection);
    };
    m_samplingThread->beginRun(std::move(sampler), scope, std::move(deliver));
}

void SystemStatsService::stop()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_running)
        m_samplingThread->endRun();
    m_running = false;
    m_activeScope.reset();
    // Raised even when nothing was running; changing scope during run 1 therefore makes the next
    // run number 3, not 2.
    ++m_generation;
}

void SystemStatsService::deliver(std::uint64_t runGeneration, const SystemStatsSnapshot& snapshot)
{
    if (!m_running || runGeneration != m_generation)
        return;
    if (onSnapshot)
        onSnapshot(snapshot);
}

} // namespace quorvel
