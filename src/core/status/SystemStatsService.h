#pragma once

#include "core/status/SystemStatsReaders.h"
#include "core/status/SystemStatsSamplingScope.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class SystemStatsSamplingThread;

// Samples the machine on its own thread ("Quorvel.SystemStats") at a fixed interval while a
// scope is active, and hands each snapshot to the thread that owns the service (the main
// thread). Stopped, it takes no samples at all. start() and stop() belong to the owning thread.
class SystemStatsService : public QObject {
    Q_OBJECT
public:
    // An interval at or below 1 ms becomes 1 ms.
    SystemStatsService(double intervalSeconds, SystemStatsReaders readers, QObject* parent = nullptr);
    ~SystemStatsService() override;

    // The first snapshot comes one interval later, measured from a baseline read now. The same
    // scope again keeps the run; another scope starts a fresh run with a fresh sampler.
    void start(const SystemStatsSamplingScope& scope);
    // Snapshots of the ended run still on their way are dropped.
    void stop();

    bool isRunning() const { return m_running; }
    std::uint64_t generation() const { return m_generation; }
    const std::optional<SystemStatsSamplingScope>& activeScope() const { return m_activeScope; }
    double interval() const { return m_interval; }

    std::function<void(const SystemStatsSnapshot&)> onSnapshot;

    static constexpr const char* threadName = "Quorvel.SystemStats";

private:
    void deliver(std::uint64_t runGeneration, const SystemStatsSnapshot& snapshot);

    double m_interval;
    SystemStatsReaders m_readers;
    std::unique_ptr<SystemStatsSamplingThread> m_samplingThread;
    bool m_running = false;
    std::uint64_t m_generation = 0;
    std::optional<SystemStatsSamplingScope> m_activeScope;
};

} // namespace quorvel
