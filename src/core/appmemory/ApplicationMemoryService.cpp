/*
 * Samples on a serial queue and hands the records back to the service. Each timer tick calls
 * refresh, which posts one job; its completion reports the snapshot and starts another job if one
 * was asked for meanwhile. The timer pointer doubles as the running state, and the generation,
 * raised by both start and stop, tells a completion whether its sample belongs to the current run.
 */
#include "core/appmemory/ApplicationMemoryService.h"

#include "core/appmemory/ApplicationMemoryAggregator.h"
#include "core/foundation/SerialQueue.h"

#include <QThread>
#include <QTimer>

#include <cmath>

namespace quorvel {

ApplicationMemoryService::ApplicationMemoryService(
    double intervalSeconds, ApplicationMemoryReaders readers, QString selfBundleIdentifier, QObject* parent)
    : QObject(parent)
    , m_interval(intervalSeconds > 0.01 ? intervalSeconds : 0.01)
    , m_readers(std::move(readers))
    , m_selfBundleIdentifier(std::move(selfBundleIdentifier))
    , m_sampleQueue(std::make_unique<SerialQueue>(QLatin1StringView(queueLabel)))
{
}

ApplicationMemoryService::~ApplicationMemoryService()
{
    stop();
}

void ApplicationMemoryService::start()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_timer)
        return;
    ++m_generation;
    m_timer = new QTimer(this);
    m_timer->setInterval(int(std::lround(m_interval * 1000)));
    connect(m_timer, &QTimer::timeout, this, &ApplicationMemoryService::refresh);
    m_timer->start();
    refresh();
}

void ApplicationMemoryService::refresh()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_timer)
        return;
    if (m_sampleInFlight) {
        m_refreshPending = true;
        return;
    }
    m_sampleInFlight = true;
    m_refreshPending = false;
    // The job works on copies, so it does not touch the service's members from the queue's thread.
    const std::uint64_t generation = m_generation;
    const ApplicationMemoryReaders readers = m_readers;
    const QString self = m_selfBundleIdentifier;
    m_sampleQueue->post<QList<ApplicationMemoryRecord>>(
        [readers, self] {
            const QList<ApplicationMemoryCandidate> candidates = readers.applicationCandidates();
            return ApplicationMemoryAggregator::aggregate(
                candidates, readers.footprintsForCandidates(candidates), self);
        },
        this,
        [this, generation](QList<ApplicationMemoryRecord> records) {
            // Cleared before any return. A stop leaves this flag set while a job is out, and if it
            // stayed set, each refresh after a later start would only be deferred.
            m_sampleInFlight = false;
            if (!m_timer)
                return;
            if (generation == m_generation) {
                if (onSnapshot)
                    onSnapshot(records);
                if (!m_timer)
                    return; // the receiver stopped us
            }
            // After a stop and start during the job, the new run's first refresh was merely
            // deferred, so its first sample is launched here.
            if (m_refreshPending || generation != m_generation) {
                m_refreshPending = false;
                refresh();
            }
        });
}

void ApplicationMemoryService::stop()
{
    delete m_timer;
    m_timer = nullptr;
    m_refreshPending = false;
    ++m_generation;
}

} // namespace quorvel
