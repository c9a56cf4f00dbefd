#pragma once

#include "core/triggers/ProcessSample.h"

#include <optional>
#include <sys/types.h>

namespace quorvel {

// Looks at one process again and again, cheaply: its two /proc files stay open and are read
// afresh from their start each time. A file held open never names another process, even once
// the pid is reused.
class ProcessWatch {
public:
    explicit ProcessWatch(pid_t pid);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    // Nothing once the process is gone.
    std::optional<ProcessSample> look() const;

private:
    int m_stat;
    int m_schedstat;
};

} // namespace quorvel
