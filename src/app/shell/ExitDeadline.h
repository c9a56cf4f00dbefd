#pragma once

#include <string>

namespace quorvel {

// Ends a process that is truly stuck while quitting: a main thread that no longer runs its event
// loop, or a teardown that never finishes. Work the quit waits for on purpose (a GIF export, a
// question to the user) keeps the main thread running and so re-arms the deadline as it goes.
// Every file is replaced atomically, so ending mid-write leaves the old file whole. A watcher
// thread ends the process when the deadline passes and says what was still running.
namespace ExitDeadline {
// The deadline becomes `seconds` from now, later or earlier than before.
void arm(double seconds, const std::string& stillRunning, int exitCode = 0);
} // namespace ExitDeadline

} // namespace quorvel
