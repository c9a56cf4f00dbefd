#pragma once

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QObject>

namespace quorvel {

// Tells when wall-clock time moved in a way a running timer does not notice: the machine woke
// from a suspend (logind's PrepareForSleep(false)) or the system's time zone changed (the zone
// file replaced). Main thread.
class SystemClockWatcher : public QObject {
    Q_OBJECT

public:
    // `sleepBus`: where logind speaks, the system bus but in tests.
    explicit SystemClockWatcher(const QDBusConnection& sleepBus, QObject* parent = nullptr);

signals:
    void clockChanged();

private slots:
    void handlePrepareForSleep(bool starting);

private:
    void watchZoneFiles();

    QFileSystemWatcher m_zoneFiles;
};

} // namespace quorvel
