#include "platform/dbus/SystemClockWatcher.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimeZone>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quorvel {

SystemClockWatcher::SystemClockWatcher()
    : SystemClockWatcher(Sources {})
{
}

SystemClockWatcher::SystemClockWatcher(Sources sources, QObject* parent)
    : ClockWatching(parent)
    , m_sources(std::move(sources))
{
    if (m_sources.logindBus.isConnected())
        m_sources.logindBus.connect(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    m_clockSetTimer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockSetTimer >= 0) {
        m_clockSetNotifier = std::make_unique<QSocketNotifier>(m_clockSetTimer, QSocketNotifier::Read);
        connect(m_clockSetNotifier.get(), &QSocketNotifier::activated, this,
            &SystemClockWatcher::clockSetTimerFired);
        armClockSetTimer();
    }
    connect(&m_zoneWatcher, &QFileSystemWatcher::fileChanged, this, &SystemClockWatcher::zonePathChanged);
    connect(
        &m_zoneWatcher, &QFileSystemWatcher::directoryChanged, this, &SystemClockWatcher::zonePathChanged);
    m_zoneIdentity = zoneIdentity();
    watchZoneFile();
}

SystemClockWatcher::~SystemClockWatcher()
{
    m_clockSetNotifier.reset();
    if (m_clockSetTimer >= 0)
        ::close(m_clockSetTimer);
}

void SystemClockWatcher::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        emit clockChanged();
}

void SystemClockWatcher::armClockSetTimer()
{
    // A deadline far in the future that never expires: the kernel cancels it, and wakes the
    // reader, whenever the wall clock is set.
    itimerspec far = {};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    ::timerfd_settime(m_clockSetTimer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void SystemClockWatcher::clockSetTimerFired()
{
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(m_clockSetTimer, &expirations, sizeof expirations);
    if (read < 0 && errno == EAGAIN)
        return;
    armClockSetTimer();
    emit clockChanged();
}

void SystemClockWatcher::watchZoneFile()
{
    // Zone tools replace the file (or its symbolic link) rather than write it: the folder is
    // watched too, and the file again once it is back.
    const QFileInfo zone(m_sources.zoneFile);
    if (!m_zoneWatcher.directories().contains(zone.absolutePath()))
        m_zoneWatcher.addPath(zone.absolutePath());
    if (zone.exists() && !m_zoneWatcher.files().contains(zone.absoluteFilePath()))
        m_zoneWatcher.addPath(zone.absoluteFilePath());
}

QString SystemClockWatcher::zoneIdentity() const
{
    const QFileInfo zone(m_sources.zoneFile);
    if (!zone.exists())
        return {};
    return zone.symLinkTarget() + QLatin1Char('|') + QString::number(zone.size()) + QLatin1Char('|')
        + QString::number(zone.lastModified().toMSecsSinceEpoch());
}

void SystemClockWatcher::zonePathChanged()
{
    watchZoneFile();
    const QString identity = zoneIdentity();
    if (identity == m_zoneIdentity)
        return;
    m_zoneIdentity = identity;
    // The process's own idea of its zone is read again before anyone asks for local time.
    ::tzset();
    emit clockChanged();
}

} // namespace quorvel
