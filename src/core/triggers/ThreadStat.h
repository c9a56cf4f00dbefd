#pragma once

#include <string_view>

namespace quorvel {

// What the kernel says of one thread, from the text of /proc/<pid>/task/<tid>/stat.
namespace ThreadStat {
// The state letter ("R", "S", "D", "T"…); '?' for a line that is not what the kernel writes.
char state(std::string_view stat);
// Running or waiting for a processor ("R"), or waiting for the disk ("D"): either way the thread
// comes back by itself, as a deadlock, which sleeps ("S", on a futex), never does. A sleep, a stop
// and a line that is not what the kernel writes are not.
bool isRunningOrWaitingForDisk(std::string_view stat);
} // namespace ThreadStat

} // namespace quorvel
