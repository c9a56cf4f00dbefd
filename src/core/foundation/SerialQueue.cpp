#include "core/foundation/SerialQueue.h"

#include <future>
#include <thread>

#include <pthread.h>

namespace quorvel {

SerialQueue::SerialQueue(QString label, std::chrono::milliseconds linger)
    : m_label(std::move(label))
    , m_linger(linger)
{
}

SerialQueue::~SerialQueue()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_threads == 0; });
}

void SerialQueue::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    if (m_serving) {
        m_changed.notify_all();
        return;
    }
    m_serving = true;
    ++m_threads;
    // Detached: the queue waits for it by its count, so no post ever joins a thread.
    std::thread([this] { work(); }).detach();
}

void SerialQueue::work()
{
    // The thread's name, as far as the system keeps it (15 bytes), shows whose work it does.
    (void)pthread_setname_np(pthread_self(), m_label.right(15).toUtf8().constData());
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait_for(lock, m_linger, [this] { return !m_tasks.empty() || m_stopping; });
        if (m_tasks.empty())
            break;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        task = nullptr; // what it holds goes before the next task runs
        lock.lock();
    }
    m_serving = false;
    --m_threads;
    // The last use of this queue: its destructor may go on once the lock is free.
    m_changed.notify_all();
}

void SerialQueue::drain()
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    post([&done] { done.set_value(); });
    finished.wait();
}

} // namespace quorvel
