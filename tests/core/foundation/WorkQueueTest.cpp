/*
 * Runs real threads to check how wide a work queue runs, what its threads are called, and what its
 * end does to running and queued tasks. By default the end of the queue's scope lets queued tasks
 * run; with the abandon option it returns at once, and the running task is followed through
 * AbandonedWork instead. Waits on other threads are bounded at ten seconds by a gate or by
 * polling.
 */
#include "core/foundation/WorkQueue.h"
#include "core/foundation/AbandonedWork.h"

#include <QDir>
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

using namespace quorvel;

namespace {

// Linux lists each thread of the process as a folder under /proc/self/task, so counting those
// folders counts the threads.
int threadsNow()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Opens once; waiting on it gives up after 10 s so that a fault fails the test instead of
// hanging it.
class OpeningGate {
public:
    void open()
    {
        const std::lock_guard guard(m_lock);
        m_open = true;
        m_opened.notify_all();
    }
    bool waitOpen()
    {
        // The predicate is checked before the first wait, so a gate opened earlier lets the caller
        // through at once, and a spurious wake-up does not.
        std::unique_lock guard(m_lock);
        return m_opened.wait_for(guard, std::chrono::seconds(10), [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

bool within10Seconds(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(WorkQueue, RunsAsManyTasksSideBySideAsItsWidthOnThreadsNamedAfterIt)
{
    WorkQueue queue(QStringLiteral("com.quorvel.side-by-side-test"), 2);
    std::atomic<int> started = 0;
    std::atomic<int> inFlight = 0;
    std::atomic<int> peak = 0;
    std::atomic<int> metTheOther = 0;
    std::mutex nameLock;
    QByteArray name;
    for (int i = 0; i < 4; ++i)
        queue.post([&] {
            const int now = ++inFlight;
            peak = std::max(peak.load(), now);
            ++started;
            // The first two wait for each other: they only meet when they run side by side.
            if (within10Seconds([&] { return started >= 2; }))
                ++metTheOther;
            // Linux limits a thread name to 15 characters and a closing null, hence 16 bytes.
            char own[16] = {};
            pthread_getname_np(pthread_self(), own, sizeof own);
            {
                // Two tasks may store their name at the same time, and a QByteArray is not atomic.
                const std::lock_guard guard(nameLock);
                name = own;
            }
            --inFlight;
        });
    // The tasks refer to the locals above, so the results are read only after the queue has
    // drained.
    queue.drain();
    // The count of started tasks never falls, so the third and fourth find it at two or more and
    // pass without waiting.
    EXPECT_EQ(metTheOther, 4);
    EXPECT_EQ(peak, 2);
    // The last part of the queue's label, "side-by-side-test", cut to its first 15 characters.
    EXPECT_EQ(name, QByteArray("side-by-side-te"));
}

TEST(WorkQueue, ItsEndRunsWhatIsQueuedAndLeavesNoThreadBehind)
{
    const int before = threadsNow();
    // Needs no lock: with a width of 1 the tasks run one at a time, and the size is read after the
    // queue has ended.
    std::vector<int> ran;
    {
        WorkQueue queue(QStringLiteral("com.quorvel.test"), 1);
        for (int i = 0; i < 50; ++i)
            queue.post([&ran, i] { ran.push_back(i); });
    }
    EXPECT_EQ(ran.size(), 50u);
    // Not an exact match, since a thread counted at the start may itself have ended in the
    // meantime.
    EXPECT_LE(threadsNow(), before);
}

TEST(WorkQueue, AnAbandonedQueueLeavesItsRunningTaskToFinishAloneAndDropsWhatIsQueued)
{
    // Everything the tasks touch is shared, because the running task outlives the queue and, if a
    // check fails, perhaps this test as well.
    auto gate = std::make_shared<OpeningGate>();
    auto running = std::make_shared<std::promise<void>>();
    std::future<void> started = running->get_future();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto queuedRan = std::make_shared<std::atomic<bool>>(false);
    {
        WorkQueue queue(
            QStringLiteral("com.quorvel.test"), 1, WorkQueue::defaultLinger, WorkQueue::AtEnd::abandon);
        queue.post([gate, running, finished] {
            running->set_value();
            gate->waitOpen();
            *finished = true;
        });
        queue.post([queuedRan] { *queuedRan = true; });
        // The first task must be running before the scope ends; were it still queued, it would be
        // dropped and nothing would be left to abandon.
        ASSERT_EQ(started.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    } // returns without waiting for the running task
    // The gate is still shut, so the task cannot have finished, whatever the timing.
    EXPECT_FALSE(*finished);
    EXPECT_TRUE(AbandonedWork::stillRunning());

    gate->open();
    // The flag is read only once no abandoned work is left, so the task has had its chance to set
    // it.
    EXPECT_TRUE(within10Seconds([] { return !AbandonedWork::stillRunning(); }));
    EXPECT_TRUE(*finished);
    EXPECT_FALSE(*queuedRan);
}
