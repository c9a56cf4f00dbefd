#include "platform/dbus/SystemClockWatcher.h"

#include <QFileInfo>

namespace quorvel {
namespace {
const QStringList zoneFiles { QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone") };
} // namespace

SystemClockWatcher::SystemClockWatcher(const QDBusConnection& sleepBus, QObject* parent)
    : QObject(parent)
{
    // Naming the service makes Qt deliver only what its owner sends.
    QDBusConnection(sleepBus).connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(handlePrepareForSleep(bool)));
    watchZoneFiles();
    connect(&m_zoneFiles, &QFileSystemWatcher::fileChanged, this, [this] {
        // Tools replace the file (a new link), which ends the watch on the old one.
        watchZoneFiles();
        emit clockChanged();
    });
}

void SystemClockWatcher::watchZoneFiles()
{
    for (const QString& file : zoneFiles) {
        if (QFileInfo::exists(file) && !m_zoneFiles.files().contains(file))
            m_zoneFiles.addPath(file);
    }
}

void SystemClockWatcher::handlePrepareForSleep(bool starting)
{
    if (!starting)
        emit clockChanged();
}

} // namespace quorvel
