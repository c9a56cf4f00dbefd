#pragma once

#include "core/foundation/ClockWatching.h"

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace quorvel {

// clockChanged() after a resume from sleep (logind's PrepareForSleep(false) on the system bus),
// after the wall clock is set (a realtime timer the kernel cancels on every clock change), and
// after the time zone changes (the zone file is replaced or edited). One instance serves every
// user of wall-clock deadlines. Main thread.
class SystemClockWatcher final : public ClockWatching {
    Q_OBJECT

public:
    struct Sources {
        QDBusConnection logindBus = QDBusConnection::systemBus();
        QString zoneFile = QStringLiteral("/etc/localtime");
    };

    SystemClockWatcher();
    explicit SystemClockWatcher(Sources sources, QObject* parent = nullptr);
    ~SystemClockWatcher() override;

private slots:
    void prepareForSleep(bool sleeping);

private:
    void armClockSetTimer();
    void clockSetTimerFired();
    void watchZoneFile();
    void zonePathChanged();
    QString zoneIdentity() const;

    Sources m_sources;
    int m_clockSetTimer = -1;
    std::unique_ptr<QSocketNotifier> m_clockSetNotifier;
    QFileSystemWatcher m_zoneWatcher;
    QString m_zoneIdentity;
};

} // namespace quorvel
