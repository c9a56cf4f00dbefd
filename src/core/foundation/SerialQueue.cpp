#include "core/foundation/SerialQueue.h"

#include <future>

namespace quorvel {

SerialQueue::SerialQueue(QString label, std::chrono::milliseconds linger)
    : m_label(std::move(label))
    , m_linger(linger)
{
}

SerialQueue::~SerialQueue()
{
    std::thread worker;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        worker = std::move(m_thread);
    }
    m_wake.notify_one();
    if (worker.joinable())
        worker.join();
}

void SerialQueue::post(std::function<void()> task)
{
    std::thread finished;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (m_running) {
            m_wake.notify_one();
            return;
        }
        // The last worker has left run() or is about to: joining it is immediate.
        finished = std::move(m_thread);
        m_running = true;
        m_thread = std::thread([this] { run(); });
    }
    if (finished.joinable())
        finished.join();
}

void SerialQueue::drain()
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    post([&done] { done.set_value(); });
    finished.wait();
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, m_linger, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty()) {
                // Stopping, or nothing came for a while: the next task starts a new worker.
                m_running = false;
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

} // namespace quorvel
