#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QVariantMap>

// Stands in for the desktop's notification server: answers the calls the centre makes, records
// every Notify and numbers notifications from 1 as a freshly started server does.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    struct Notification {
        uint id = 0;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    void setCapabilities(const QStringList& capabilities)
    {
        QMutexLocker locker(&m_lock);
        m_capabilities = capabilities;
    }
    QList<Notification> notifications() const
    {
        QMutexLocker locker(&m_lock);
        return m_notifications;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        QMutexLocker locker(&m_lock);
        if (message.member() == QLatin1StringView("GetServerInformation"))
            return connection.send(message.createReply({ QStringLiteral("fake"), QStringLiteral("test"),
                QStringLiteral("1"), QStringLiteral("1.2") }));
        if (message.member() == QLatin1StringView("GetCapabilities"))
            return connection.send(message.createReply(QVariant(m_capabilities)));
        if (message.member() == QLatin1StringView("Notify") && arguments.size() == 8) {
            Notification shown { uint(m_notifications.size() + 1), arguments[0].toString(),
                arguments[3].toString(), arguments[4].toString(), arguments[5].toStringList(),
                qdbus_cast<QVariantMap>(arguments[6]) };
            m_notifications.append(shown);
            return connection.send(message.createReply(QVariant::fromValue(shown.id)));
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    mutable QMutex m_lock;
    QStringList m_capabilities { QStringLiteral("actions"), QStringLiteral("body") };
    QList<Notification> m_notifications;
};

// The server's signals, sent from `connection`: the owner's or anyone else's.
inline void sendNotificationSignal(
    const QDBusConnection& connection, const QString& name, const QList<QVariant>& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), name);
    signal.setArguments(arguments);
    QDBusConnection sender(connection);
    sender.send(signal);
    // A round trip through the bus: whatever this connection sent is routed before the caller
    // sends anything else, so signals from several connections arrive in the order written.
    sender.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId")));
}
