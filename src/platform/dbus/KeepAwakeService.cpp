/*
 * Flips between holding nothing and holding as many of three independent wake locks as the session
 * grants. toggle() tries each source in turn and keeps a cookie, a file descriptor or a flag as
 * proof of it, and isActive() is derived from those three alone. release() gives back whatever is
 * held, for turning off and for the destructor alike.
 */
#include "platform/dbus/KeepAwakeService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace quorvel {

namespace {

// Applies to each blocking call, so turning on can hold up the caller for two waits, 2 x 1500 =
// 3000 ms, when neither bus service answers.
constexpr int inhibitCallTimeoutMs = 1500;
const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(screenSaver, screenSaverPath, screenSaver, method);
}

// The application's own Xlib display: a suspension lasts as long as the connection that asked.
Display* applicationDisplay()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool suspendServerScreenSaver(bool suspend)
{
    Display* display = applicationDisplay();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    // Xlib only queues the request, which has no reply to wait for; without the flush it could sit
    // in the buffer until something else is sent.
    XFlush(display);
    return true;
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
    const QDBusReply<uint> cookie
        = QDBusConnection::sessionBus().call(inhibit, QDBus::Block, inhibitCallTimeoutMs);
    // The optional, not the cookie's value, records the hold, so a cookie of 0 is still given
    // back.
    if (cookie.isValid())
        m_displayCookie = cookie.value();
    else
        failures.append(cookie.error().message());

    QDBusMessage block = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("Inhibit"));
    block << QStringLiteral("idle") << QStringLiteral("Ombril")
          << QStringLiteral("Ombril Keep Awake (system idle)") << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> lock
        = QDBusConnection::systemBus().call(block, QDBus::Block, inhibitCallTimeoutMs);
    if (lock.isValid() && lock.value().isValid())
        m_idleLock = lock.value();
    else
        failures.append(lock.error().message());

    m_serverSaverSuspended = suspendServerScreenSaver(true);
    if (!m_serverSaverSuspended)
        failures.append(QStringLiteral("The X server has no screen saver extension."));

    // One hold is enough: if logind refuses but the screen saver agrees, the collected error is
    // dropped and the answer is true.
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
    // The server counts suspensions per client, so one is lifted only if toggle() placed one.
    if (m_serverSaverSuspended)
        suspendServerScreenSaver(false);
    m_serverSaverSuspended = false;
}

} // namespace quorvel
