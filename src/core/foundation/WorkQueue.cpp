#include "core/foundation/WorkQueue.h"

#include "core/foundation/AbandonedWork.h"
#include "core/foundation/SystemLog.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include <pthread.h>

namespace quorvel {

namespace {

// What a thread list shows of the label: its last part ("com.quorvel.app-index" gives
// "app-index"), cut to the 15 bytes the system keeps.
QByteArray threadNameOf(const QString& label)
{
    const qsizetype dot = label.lastIndexOf(u'.');
    QByteArray name = (dot >= 0 && dot + 1 < label.size() ? label.mid(dot + 1) : label).toUtf8();
    name.truncate(15);
    return name;
}

} // namespace

// What the queue shares with its threads. Nothing else is shared: a thread never looks at the
// queue object, which may be gone while abandoned work still runs.
struct WorkQueue::Shared {
    Shared(QByteArray threadName, int width, std::chrono::milliseconds linger)
        : threadName(std::move(threadName))
        , width(std::max(1, width))
        , linger(std::max(linger, std::chrono::milliseconds(0)))
    {
    }

    const QByteArray threadName;
    const int width;
    const std::chrono::milliseconds linger;

    std::mutex lock;
    std::condition_variable workCame; // a task was posted, or the queue ends
    std::condition_variable settled; // a task ran, or a thread stopped taking tasks
    std::deque<std::function<void()>> tasks;
    int workers = 0; // threads that still take tasks
    int idle = 0; // of those, the ones waiting for one
    int running = 0;
    bool ending = false;
    // Every thread started and not yet joined. A thread that has stopped taking tasks may still
    // be in its last steps; it is joined once those are over (a join that would wait is left for
    // later), or by the queue's end.
    std::vector<pthread_t> threads;

    // Under the lock. Never waits.
    void collectEndedThreads()
    {
        std::erase_if(threads, [](pthread_t thread) { return pthread_tryjoin_np(thread, nullptr) == 0; });
    }

    // Under the lock.
    void startWorker(const std::shared_ptr<Shared>& self)
    {
        auto* held = new std::shared_ptr<Shared>(self);
        pthread_t thread {};
        if (const int failure = pthread_create(&thread, nullptr, &WorkQueue::Shared::run, held)) {
            delete held;
            // What is queued waits for the next post, which tries again.
            SystemLog::write(SystemLog::threadUnavailable,
                QString::fromUtf8(threadName) + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(failure)));
            return;
        }
        threads.push_back(thread);
        ++workers;
    }

    static void* run(void* argument)
    {
        const std::unique_ptr<std::shared_ptr<Shared>> held(static_cast<std::shared_ptr<Shared>*>(argument));
        Shared& shared = **held;
        (void)pthread_setname_np(pthread_self(), shared.threadName.constData());
        shared.serve();
        return nullptr;
    }

    void serve()
    {
        std::unique_lock guard(lock);
        for (;;) {
            if (tasks.empty() && !ending) {
                ++idle;
                workCame.wait_for(guard, linger, [this] { return !tasks.empty() || ending; });
                --idle;
            }
            if (tasks.empty())
                break;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            ++running;
            guard.unlock();
            task();
            task = nullptr; // what it holds goes before the next task starts
            guard.lock();
            --running;
            settled.notify_all();
        }
        // From here on a post starts a fresh thread rather than wait for this one to end.
        --workers;
        settled.notify_all();
    }

    // Never waits.
    bool hasEnded()
    {
        const std::lock_guard guard(lock);
        collectEndedThreads();
        return workers == 0 && threads.empty();
    }
};

int WorkQueue::sideBySide()
{
    return std::max(1, QThread::idealThreadCount());
}

WorkQueue::WorkQueue(QString label, int width, std::chrono::milliseconds linger, AtEnd atEnd)
    : m_label(std::move(label))
    , m_atEnd(atEnd)
    , m_shared(std::make_shared<Shared>(threadNameOf(m_label), width, linger))
{
}

WorkQueue::~WorkQueue()
{
    std::unique_lock guard(m_shared->lock);
    m_shared->ending = true;
    m_shared->workCame.notify_all();
    if (m_atEnd == AtEnd::abandon) {
        std::deque<std::function<void()>> dropped = std::exchange(m_shared->tasks, {});
        guard.unlock();
        dropped.clear();
        AbandonedWork::adopt([shared = m_shared] { return shared->hasEnded(); });
        return;
    }
    m_shared->settled.wait(guard, [this] { return m_shared->workers == 0; });
    const std::vector<pthread_t> threads = std::exchange(m_shared->threads, {});
    guard.unlock();
    for (const pthread_t thread : threads)
        pthread_join(thread, nullptr);
}

void WorkQueue::post(std::function<void()> task)
{
    Shared& shared = *m_shared;
    const std::lock_guard guard(shared.lock);
    shared.collectEndedThreads();
    shared.tasks.push_back(std::move(task));
    if (shared.idle > 0)
        shared.workCame.notify_one();
    if (qsizetype(shared.tasks.size()) > shared.idle && shared.workers < shared.width)
        shared.startWorker(m_shared);
}

void WorkQueue::drain()
{
    std::unique_lock guard(m_shared->lock);
    m_shared->settled.wait(guard, [this] { return m_shared->tasks.empty() && m_shared->running == 0; });
}

} // namespace quorvel
