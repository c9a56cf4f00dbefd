#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace quorvel {

class SerialQueue;

// Samples the running applications' memory and CPU time on a timer while started, listing the
// applications and reading their processes on its own queue ("Quorvel.ApplicationMemory"). At most one sample
// is in flight; requests meanwhile collapse into one rerun, and a sample of an earlier run is dropped.
// Everything but the readers belongs to the thread that owns the service.
class ApplicationMemoryService : public QObject {
    Q_OBJECT
public:
    // An interval of 0.01 s or less becomes 0.01 s.
    ApplicationMemoryService(double intervalSeconds, ApplicationMemoryReaders readers,
        QString selfBundleIdentifier, QObject* parent = nullptr);
    ~ApplicationMemoryService() override;

    void start(); // samples at once and then every interval; nothing when already running
    void refresh(); // one sample now; nothing while stopped
    void stop();

    bool isRunning() const { return m_timer != nullptr; }
    double interval() const { return m_interval; }

    std::function<void(const QList<ApplicationMemoryRecord>&)> onSnapshot;

    static constexpr const char* queueLabel = "Quorvel.ApplicationMemory";

private:
    double m_interval;
    ApplicationMemoryReaders m_readers;
    QString m_selfBundleIdentifier;
    std::unique_ptr<SerialQueue> m_sampleQueue;
    QTimer* m_timer = nullptr;
    std::uint64_t m_generation = 0;
    bool m_sampleInFlight = false;
    bool m_refreshPending = false;
};

} // namespace quorvel
