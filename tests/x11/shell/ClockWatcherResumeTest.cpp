#include "platform/dbus/SystemClockWatcher.h"
#include "support/EventWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

// logind's sleep signal, sent on the test session's bus by a stand-in that owns logind's name.
TEST(ClockWatcherResume, OnlyTheWakeFromSleepTellsThatTheClockMoved)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
    QTemporaryDir folder;
    SystemClockWatcher watcher(
        SystemClockWatcher::Sources { bus, folder.filePath(QStringLiteral("localtime")) });
    int changed = 0;
    QObject::connect(&watcher, &ClockWatching::clockChanged, [&changed] { ++changed; });
    const auto prepareForSleep = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        ASSERT_TRUE(bus.send(signal));
    };
    prepareForSleep(true);
    prepareForSleep(false);
    ASSERT_TRUE(processEventsUntil([&] { return changed >= 1; }, 5000));
    // The signals arrive in order: the going to sleep came first and told nothing.
    EXPECT_EQ(changed, 1);
    bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
}
