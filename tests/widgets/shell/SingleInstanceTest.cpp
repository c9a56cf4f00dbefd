#include "app/shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace quorvel;

namespace {

// The runtime folder of a test of its own, where the instance's lock and socket go.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
        : m_previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", m_folder.path().toLocal8Bit());
    }
    ~PrivateRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_previous); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

} // namespace

// The running copy here is this test's main thread, held away from its events for a while, as a
// copy still starting is; a second launch is made on another thread meanwhile. Working, the copy
// is waited for and gets the request; asleep for good (as a deadlock is), it is replaced after a
// second, and the request it never answered is not carried out when it wakes.
TEST(SingleInstance, ALaunchWaitsForACopyStillBusyAndReplacesOneThatGetsNowhere)
{
    const struct {
        const char* holder;
        bool works;
        SingleInstance::Outcome expected;
    } cases[] = {
        { "working", true, SingleInstance::Outcome::handedOff },
        { "asleep", false, SingleInstance::Outcome::unresponsive },
    };
    for (const auto& [holder, works, expected] : cases) {
        SCOPED_TRACE(holder);
        PrivateRuntimeFolder runtime;
        const QString dataFolder = QStringLiteral("/nonexistent/data/Quorvel");
        SingleInstance running(dataFolder);
        ASSERT_EQ(running.claimOrHandOff(InstanceRequest {}), SingleInstance::Outcome::primary);
        int received = 0;
        QObject::connect(&running, &SingleInstance::requestReceived, [&] { ++received; });

        std::promise<void> launching;
        std::future<SingleInstance::Outcome> launched = std::async(std::launch::async, [&] {
            SingleInstance second(dataFolder);
            launching.set_value();
            return second.claimOrHandOff(InstanceRequest { { QStringLiteral("/tmp/notes.md") } });
        });
        launching.get_future().wait();
        // Longer than the second a copy that answers at all answers in, shorter than a busy
        // copy's start is waited for.
        const auto away = std::chrono::milliseconds(3000);
        if (works) {
            QElapsedTimer busy;
            busy.start();
            volatile unsigned long spins = 0;
            while (busy.elapsed() < away.count())
                spins = spins + 1;
        } else {
            std::this_thread::sleep_for(away);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return launched.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            10000));
        EXPECT_EQ(int(launched.get()), int(expected)) << "handedOff 1, unresponsive 3";
        // The request reaches the copy once, or never when its sender gave up.
        QTest::qWait(200);
        EXPECT_EQ(received, works ? 1 : 0);
    }
}
