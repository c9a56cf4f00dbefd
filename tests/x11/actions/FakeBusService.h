#pragma once

#include <QDBusConnection>
#include <QString>
#include <QThread>

// A stand-in D-Bus service (a QDBusVirtualObject) owning `service` at `path` on the session bus.
// It lives on its own thread and connection, so blocking calls from the main thread get answered.
template <typename Fake> struct FakeBusService {
    QThread thread;
    Fake fake;
    const QString service;
    const QString path;
    QDBusConnection connection;

    FakeBusService(const QString& serviceName, const QString& objectPath)
        : service(serviceName)
        , path(objectPath)
        , connection(QDBusConnection::connectToBus(
              QDBusConnection::SessionBus, QStringLiteral("fake ") + serviceName))
    {
        thread.start();
        fake.moveToThread(&thread);
        connection.registerVirtualObject(path, &fake);
        connection.registerService(service);
    }
    ~FakeBusService()
    {
        connection.unregisterService(service);
        connection.unregisterObject(path);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake ") + service);
        thread.quit();
        thread.wait();
    }
};
