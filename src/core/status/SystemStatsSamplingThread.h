#pragma once

#include "core/status/SystemStatsSampler.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace quorvel {

// The statistics sampler's own thread: a plain thread that sleeps until the next deadline, so a
// wake-up costs no more than the readings themselves. One run at a time: its baseline is read
// at once and its first sample one interval later. The system may delay a wake-up by a fifth of
// the interval to batch it with others.
class SystemStatsSamplingThread {
public:
    using Deliver = std::function<void(const SystemStatsSnapshot&)>;

    SystemStatsSamplingThread(const char* name, std::chrono::microseconds interval);
    ~SystemStatsSamplingThread(); // ends the run and joins

    void beginRun(
        std::shared_ptr<SystemStatsSampler> sampler, SystemStatsSamplingScope scope, Deliver deliver);
    void endRun();

private:
    struct Run {
        std::shared_ptr<SystemStatsSampler> sampler;
        SystemStatsSamplingScope scope;
        Deliver deliver;
    };
    void loop(const char* name);

    const std::chrono::microseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Run> m_pendingRun; // handed over, not yet primed
    bool m_endRun = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace quorvel
