/*
 * Checks that SerialQueue runs tasks one at a time in posting order on a worker thread, and hands
 * results back on the thread of a context object. Several tests aim at awkward moments: a context
 * destroyed while its result is on the way, and posts that arrive while the worker is ending.
 * Others count the threads of the process to show that an idle queue holds none. A small test for
 * GenerationCounter sits among them.
 */
#include "core/foundation/SerialQueue.h"
#include "core/foundation/GenerationCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace quorvel;

TEST(SerialQueue, RunsTasksInOrderOffTheCallingThread)
{
    SerialQueue queue(QStringLiteral("com.quorvel.test"));
    std::vector<int> order;
    std::thread::id worker;
    for (int i = 0; i < 100; ++i)
        queue.post([&order, &worker, i] {
            order.push_back(i);
            worker = std::this_thread::get_id();
        });
    // The tasks fill the vector without a lock, which works because they never overlap. Draining
    // first waits for them, so the test can then read their results.
    queue.drain();
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(SerialQueue, DeliversResultsOnTheContextThreadAndDropsThemForAGoneContext)
{
    SerialQueue queue(QStringLiteral("com.quorvel.test"));
    QObject receiver;
    auto gone = std::make_unique<QObject>();
    std::optional<int> delivered;
    bool deliveredToGone = false;
    std::thread::id deliveryThread;

    // The context is destroyed straight after the post, whether or not the work has run by then;
    // the result must be dropped either way.
    queue.post<int>([] { return 42; }, gone.get(), [&](int) { deliveredToGone = true; });
    gone.reset();
    QEventLoop loop;
    queue.post<int>([] { return 7; }, &receiver,
        [&](int value) {
            delivered = value;
            deliveryThread = std::this_thread::get_id();
            loop.quit();
        });
    // Ends the loop after five seconds if no result arrives, so a lost delivery fails the checks
    // below instead of hanging the test.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_EQ(delivered, 7);
    EXPECT_EQ(deliveryThread, std::this_thread::get_id());
    EXPECT_FALSE(deliveredToGone);
}

TEST(SerialQueue, AContextDestroyedJustAsItsResultIsReadyIsNeverTouched)
{
    // The receiver goes away on its own thread at the moment the worker hands the result over;
    // the worker must not reach into the destroyed object. Under the address sanitizer an
    // access to it shows within a few rounds.
    SerialQueue queue(QStringLiteral("com.quorvel.test"));
    int delivered = 0;
    for (int round = 0; round < 500; ++round) {
        auto context = std::make_unique<QObject>();
        // Shared with the task, so the promise outlives this round even if the worker is still
        // inside set_value when the test moves on.
        auto workDone = std::make_shared<std::promise<void>>();
        std::future<void> finished = workDone->get_future();
        queue.post<int>(
            [workDone] {
                // Signals before the return, so the test thread destroys the context just as the
                // worker goes on to deliver the value.
                workDone->set_value();
                return 1;
            },
            context.get(), [&delivered](int) { ++delivered; });
        finished.wait();
        context.reset();
    }
    // Draining lets the last hand-over finish, so its event is already posted when the calls below
    // flush what is pending. Deferred deletions are asked for by type, because the plain call can
    // leave them waiting.
    queue.drain();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(delivered, 0);
}

TEST(GenerationCounter, OnlyTheLatestGenerationIsCurrent)
{
    GenerationCounter counter;
    const auto first = counter.advance();
    const auto second = counter.advance();
    EXPECT_FALSE(counter.isCurrent(first));
    EXPECT_TRUE(counter.isCurrent(second));
}

namespace {

int threadsOfThisProcess()
{
    // Linux keeps one folder here for each thread of the process.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST(SerialQueue, AQueueWithoutWorkHoldsNoThread)
{
    // The tests compare with a count taken first, because the process may already have threads
    // besides the main one.
    const int before = threadsOfThisProcess();
    std::vector<std::unique_ptr<SerialQueue>> queues;
    for (int i = 0; i < 8; ++i)
        queues.push_back(std::make_unique<SerialQueue>(QStringLiteral("com.quorvel.test")));
    EXPECT_EQ(threadsOfThisProcess(), before);
}

TEST(SerialQueue, AQueueGivesItsThreadBackOnceItHasStayedEmptyForItsLinger)
{
    const int before = threadsOfThisProcess();
    SerialQueue queue(QStringLiteral("com.quorvel.test"), std::chrono::milliseconds(50));
    queue.post([] {});
    queue.drain();
    // The linger keeps the worker alive past the drain, so its thread is still counted here.
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Nothing announces the end of the thread, so the count is polled, for five seconds at most.
    while (threadsOfThisProcess() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threadsOfThisProcess(), before);
}

TEST(SerialQueue, TasksPostedWhileItsWorkerEndsStillRunInOrder)
{
    // No linger: the worker ends whenever the queue is empty, so posts race with its end.
    SerialQueue queue(QStringLiteral("com.quorvel.test"), std::chrono::milliseconds(0));
    std::vector<int> order;
    for (int i = 0; i < 2000; ++i) {
        queue.post([&order, i] { order.push_back(i); });
        // Giving way after every third post varies the timing, so that posts meet the worker at
        // different stages of its end.
        if (i % 3 == 0)
            std::this_thread::yield();
    }
    queue.drain();
    ASSERT_EQ(order.size(), 2000u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

namespace {

// Holds the end of a thread until it is let go, as a starved machine holds the last steps of a
// thread that is ending: the thread's finished signal, among those last steps, waits here.
class ThreadEndHold {
public:
    // Called on the thread to hold.
    void holdThisThreadsEnd()
    {
        // The hold is set up from inside a task, so the current thread is the queue's worker.
        QThread* thread = QThread::currentThread();
        // A direct connection runs the slot on the thread that emits the signal, which is the one
        // ending, so waiting there stalls it. Single shot matters because a promise can be set
        // only once.
        QObject::connect(
            thread, &QThread::finished, thread,
            [this] {
                m_reached.set_value();
                m_letGo.wait();
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    }
    bool reachedWithin(std::chrono::seconds limit)
    {
        return m_reachedFuture.wait_for(limit) == std::future_status::ready;
    }
    void letGo() { m_release.set_value(); }

private:
    std::promise<void> m_reached;
    // Taken from the promise above, so it has to be declared after it. The same goes for the pair
    // below.
    std::future<void> m_reachedFuture = m_reached.get_future();
    std::promise<void> m_release;
    std::shared_future<void> m_letGo = m_release.get_future().share();
};

} // namespace

TEST(SerialQueue, APostWhileItsThreadIsEndingDoesNotWaitForIt)
{
    // Declared before the queue and so destroyed after it, since the queue's thread uses it while
    // ending.
    ThreadEndHold hold;
    SerialQueue queue(QStringLiteral("com.quorvel.test"), std::chrono::milliseconds(10));
    queue.post([&hold] { hold.holdThisThreadsEnd(); });
    // Its linger over, the worker ends, and is held in its last steps.
    ASSERT_TRUE(hold.reachedWithin(std::chrono::seconds(10)));

    std::promise<void> ran;
    // Posted from a thread of its own: if the post did block, only that thread would be stuck and
    // the test could still report it.
    std::future<void> posted
        = std::async(std::launch::async, [&queue, &ran] { queue.post([&ran] { ran.set_value(); }); });
    const bool postReturned = posted.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // When the post has not returned, the wait for the task is skipped, as it could only run out.
    const bool taskRan
        = postReturned && ran.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Let go before waiting: a post stuck behind the ending thread could not return otherwise, and
    // the test would hang. The checks come last so that the thread is released whatever they find.
    hold.letGo();
    posted.wait();
    EXPECT_TRUE(postReturned);
    EXPECT_TRUE(taskRan);
}
