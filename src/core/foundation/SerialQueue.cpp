/*
 * Runs posted tasks one at a time on a pool limited to a single thread.
 */
#include "core/foundation/SerialQueue.h"

#include <future>

namespace quorvel {

SerialQueue::SerialQueue(QString label, std::chrono::milliseconds linger)
    : m_label(std::move(label))
{
    m_pool.setObjectName(m_label);
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(int(linger.count()));
}

SerialQueue::~SerialQueue()
{
    m_pool.waitForDone();
}

void SerialQueue::post(std::function<void()> task)
{
    m_pool.start(std::move(task));
}

void SerialQueue::drain()
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // Runs after the tasks posted before it. Draining from a task of this same queue would wait
    // for ever, as the only thread is busy.
    post([&done] { done.set_value(); });
    finished.wait();
}

} // namespace quorvel
