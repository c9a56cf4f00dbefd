#include "platform/dbus/KeepAwakeService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace quorvel {

namespace {

constexpr int inhibitCallTimeoutMs = 1500;
const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(screenSaver, screenSaverPath, screenSaver, method);
}

} // namespace

KeepAwakeService::~KeepAwakeService()
{
    if (QCoreApplication::instance())
        release();
}

bool KeepAwakeService::toggle()
{
    if (isActive()) {
        release();
        m_lastFailure.clear();
        return false;
    }
    QStringList failures;

    QDBusMessage inhibit = screenSaverCall(QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("Ombril") << QStringLiteral("Ombril Keep Awake (display)");
    const QDBusReply<uint> cookie = QDBusConnection::sessionBus().call(inhibit, QDBus::Block, inhibitCallTimeoutMs);
    if (cookie.isValid())
        m_displayCookie = cookie.value();
    else
        failures.append(cookie.error().message());

    QDBusMessage block = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    block << QStringLiteral("idle") << QStringLiteral("Ombril") << QStringLiteral("Ombril Keep Awake (system idle)")
          << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> lock = QDBusConnection::systemBus().call(block, QDBus::Block, inhibitCallTimeoutMs);
    if (lock.isValid() && lock.value().isValid())
        m_idleLock = lock.value();
    else
        failures.append(lock.error().message());

    m_lastFailure = isActive() ? QString() : failures.join(QStringLiteral("; "));
    return isActive();
}

void KeepAwakeService::release()
{
    if (m_displayCookie) {
        QDBusMessage uninhibit = screenSaverCall(QStringLiteral("UnInhibit"));
        uninhibit << *m_displayCookie;
        QDBusConnection::sessionBus().call(uninhibit, QDBus::Block, inhibitCallTimeoutMs);
        m_displayCookie.reset();
    }
    m_idleLock = QDBusUnixFileDescriptor(); // closing our copy ends the inhibition
}

} // namespace quorvel
