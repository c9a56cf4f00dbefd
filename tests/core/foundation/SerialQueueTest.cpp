#include "core/foundation/SerialQueue.h"
#include "core/foundation/GenerationCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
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

    queue.post<int>([] { return 42; }, gone.get(), [&](int) { deliveredToGone = true; });
    gone.reset();
    QEventLoop loop;
    queue.post<int>([] { return 7; }, &receiver,
        [&](int value) {
            delivered = value;
            deliveryThread = std::this_thread::get_id();
            loop.quit();
        });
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
        auto workDone = std::make_shared<std::promise<void>>();
        std::future<void> finished = workDone->get_future();
        queue.post<int>(
            [workDone] {
                workDone->set_value();
                return 1;
            },
            context.get(), [&delivered](int) { ++delivered; });
        finished.wait();
        context.reset();
    }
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
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST(SerialQueue, AQueueWithoutWorkHoldsNoThread)
{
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
    queue.drain();
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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
        if (i % 3 == 0)
            std::this_thread::yield();
    }
    queue.drain();
    ASSERT_EQ(order.size(), 2000u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}
