#pragma once

#include <memory>
#include <string>

namespace quorvel {

class RecordingWorkProgress;
class WriteProgress;

// Ends a process that is truly stuck while quitting: a main thread that no longer runs its event
// loop, or a teardown that never finishes. Work the quit waits for on purpose keeps the process:
// a question to the user keeps the main thread running and so re-arms the deadline as it goes,
// and recording work (a movie being finished, a GIF written) on its own thread keeps it for as
// long as that work moves, however long the main thread stalls on a busy machine. Every file is
// replaced atomically, so ending mid-write leaves the old file whole; a GIF still being written
// is removed (its movie stays). A watcher thread ends the process when the deadline passes and
// says what was still running, with a non-zero status: what it gave up was not saved. Whatever
// moves, a quit has a limit: a disk that stops answering (a hard NFS mount whose server went away,
// a stalled FUSE mount) keeps a write moving for ever.
namespace ExitDeadline {
// The quit began: from now on no deadline, re-armed or spared, lies past `seconds` from now.
// Only the first call counts.
void limitTo(double seconds);
// A signal asked for the quit: the process ends `seconds` from now at the latest (or at an earlier
// limit), even when the main thread, stuck in some long work, never takes the quit up. Until it
// does, ending at the limit says that it did not answer. Any thread.
void quitAsked(double seconds);
// The deadline becomes `seconds` from now, later or earlier than before.
void arm(double seconds, const std::string& stillRunning);
// The deadline becomes `stallSeconds` after the recording work last moved (or from now, when it
// was not watched before); `work` names it.
void armWhileWorkMoves(double stallSeconds, const std::string& work);
// What recording work reports to; any thread.
std::shared_ptr<RecordingWorkProgress> workProgress();
// From now on no deadline before the limit ends the process while this write is under way and its
// bytes moved within `stallSeconds`: the write holds the user's data. A write that stopped moving
// is stuck and the deadline ends it as any other; `work` names it then, and at the limit.
void spareWhileWriting(
    std::shared_ptr<const WriteProgress> write, double stallSeconds, const std::string& work);
} // namespace ExitDeadline

} // namespace quorvel
