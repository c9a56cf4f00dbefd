#include "platform/dbus/KeepAwakeService.h"

#include "FakeBusService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Stands in for the desktop's screen saver and records what it was asked. It lives on its own
// thread and connection, so the service's blocking calls from the main thread get answered.
class FakeScreenSaver : public QDBusVirtualObject {
public:
    QStringList calls() const
    {
        QMutexLocker locker(&m_lock);
        return m_calls;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        QMutexLocker locker(&m_lock);
        if (message.member() == QLatin1StringView("Inhibit") && arguments.size() == 2) {
            m_calls.append(
                QStringLiteral("Inhibit %1: %2").arg(arguments[0].toString(), arguments[1].toString()));
            return connection.send(message.createReply(QVariant::fromValue(uint(42))));
        }
        if (message.member() == QLatin1StringView("UnInhibit") && arguments.size() == 1) {
            m_calls.append(QStringLiteral("UnInhibit %1").arg(arguments[0].toUInt()));
            return connection.send(message.createReply());
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    mutable QMutex m_lock;
    QStringList m_calls;
};

struct ScreenSaverOnTheBus : FakeBusService<FakeScreenSaver> {
    ScreenSaverOnTheBus()
        : FakeBusService(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"))
    {
    }
};

} // namespace

TEST(KeepAwake, InhibitsTheScreenSaverUntilToggledOff)
{
    ScreenSaverOnTheBus screenSaver;
    {
        KeepAwakeService service;
        EXPECT_TRUE(service.toggle());
        EXPECT_TRUE(service.isActive());
        EXPECT_TRUE(service.lastFailure().isEmpty());
        EXPECT_EQ(screenSaver.fake.calls(),
            QStringList { QStringLiteral("Inhibit Ombril: Ombril Keep Awake (display)") });
        EXPECT_FALSE(service.toggle());
        EXPECT_FALSE(service.isActive());
        EXPECT_EQ(screenSaver.fake.calls().value(1), QStringLiteral("UnInhibit 42"));
        EXPECT_TRUE(service.toggle());
    }
    // Destroyed while on: the inhibition is released.
    EXPECT_EQ(screenSaver.fake.calls().size(), 4);
    EXPECT_EQ(screenSaver.fake.calls().value(3), QStringLiteral("UnInhibit 42"));
}

TEST(KeepAwake, WithNothingToInhibitTurningOnFailsAndSaysWhy)
{
    // The test session has no screen saver; a machine without logind answers on the system bus
    // with an error too. Where logind does answer, the service is on and that is correct.
    KeepAwakeService service;
    const bool active = service.toggle();
    EXPECT_EQ(active, service.isActive());
    EXPECT_EQ(active, service.lastFailure().isEmpty());
    if (active)
        GTEST_SKIP() << "logind granted the idle inhibition here";
    EXPECT_FALSE(service.lastFailure().isEmpty());
}
