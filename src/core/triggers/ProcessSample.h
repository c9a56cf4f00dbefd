#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// What the kernel says of a process at one moment: whether it is stopped (by a signal or a
// tracer) and how long it has run on a processor so far.
struct ProcessSample {
    bool stopped = false;
    // Stopped by a tracer: a debugger, or a tracer such as strace for a moment at each system call.
    bool traced = false;
    std::uint64_t runNanoseconds = 0;

    // From the text of /proc/<pid>/stat and /proc/<pid>/schedstat; nothing when either is not
    // what the kernel writes.
    static std::optional<ProcessSample> parse(std::string_view stat, std::string_view schedstat);
};

} // namespace quorvel
