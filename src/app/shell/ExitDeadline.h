#pragma once

namespace quorvel {

// Once quitting has begun, the process ends within a bound whatever its workers still do: a text
// recognition of a large image, a queued job or a stuck disk must not hold the exit. Saves that
// matter are done before (the quit gate flushes the clipboard history) and every file is
// replaced atomically, so ending mid-write leaves the old file whole. A watcher thread ends the
// process when the deadline passes; each call can only bring the deadline closer.
namespace ExitDeadline {
void arm(double seconds, int exitCode = 0);
} // namespace ExitDeadline

} // namespace quorvel
