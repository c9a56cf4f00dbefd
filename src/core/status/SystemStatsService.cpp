#include "status/SystemStatsService.h"

#include "status/SystemStatsSampler.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <memory>

namespace quorvel {

// Lives on the sampling thread and owns the run's timer there, so the sampler is only ever
// touched on that thread.
class SystemStatsSamplingWorker : public QObject {
public:
    void beginRun(std::shared_ptr<SystemStatsSampler> sampler, SystemStatsSamplingScope scope, int intervalMs,
        std::function<void(const SystemStatsSnapshot&)> deliver)
    {
        endRun();
        // The baseline comes before the timer, whose first deadline is one interval away.
        sampler->prime(scope);
        m_timer = new QTimer(this);
        // A coarse timer lets the system batch our wake-ups with others.
        m_timer->setTimerType(intervalMs >= 20 ? Qt::CoarseTimer : Qt::PreciseTimer);
        m_timer->setInterval(intervalMs);
        connect(m_timer, &QTimer::timeout, this,
            [sampler, scope = std::move(scope), deliver = std::move(deliver)] { deliver(sampler->sample(scope)); });
        m_timer->start();
    }

    void endRun()
    {
        delete m_timer;
        m_timer = nullptr;
    }

private:
    QTimer* m_timer = nullptr;
};

SystemStatsService::SystemStatsService(double intervalSeconds, SystemStatsReaders readers, QObject* parent)
    : QObject(parent)
    , m_interval(intervalSeconds > 0.001 ? intervalSeconds : 0.001)
    , m_readers(std::move(readers))
{
    m_thread.setObjectName(QLatin1StringView(threadName));
    m_worker = new SystemStatsSamplingWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

SystemStatsService::~SystemStatsService()
{
    // The worker and its timer go with the thread's event loop; nothing is posted to us after.
    m_thread.quit();
    m_thread.wait();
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
    const int intervalMs = std::max(1, int(std::lround(m_interval * 1000)));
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
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, sampler, scope, intervalMs, deliver] { worker->beginRun(sampler, scope, intervalMs, deliver); },
        Qt::QueuedConnection);
}

void SystemStatsService::stop()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_running)
        QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->endRun(); }, Qt::QueuedConnection);
    m_running = false;
    m_activeScope.reset();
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
