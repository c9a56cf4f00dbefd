/*
 * Makes one blocking Notify call on the session bus, which needs no running event loop.
 */
#include "platform/dbus/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace quorvel {
namespace {

constexpr int answerTimeoutMs = 2000;

} // namespace

bool DesktopNotice::send(const QString& summary, const QString& body)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // The unsigned 0 replaces no earlier notification, and -1 leaves the display time to the
    // server; the argument types must match Notify's signature.
    call << QStringLiteral("Ombril") << 0u << QString() << summary << body << QStringList() << QVariantMap()
         << -1;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, answerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace quorvel
