#pragma once

#include <memory>

class QThreadPool;

namespace quorvel {

// Work that holds none of the user's data (an engine warming up, a scan of the installed
// applications) is not waited for when its owner goes at the end of the process. The owner hands
// its pool over, queued work dropped; the pool stays alive, untouched, while the work that runs
// finishes on its own. That work must hold what it uses itself (shared owners, copies), never
// its former owner.
namespace AbandonedWork {
// Takes the pool; deletes it at once when nothing runs on it. Main thread.
void adopt(std::unique_ptr<QThreadPool> pool);
// At the very end of the process: true when work handed over still runs. The process must
// then end without destroying its static objects, which that work may still be using. When
// nothing runs any more, the pools are deleted and the answer is false. Main thread.
bool stillRunning();
} // namespace AbandonedWork

} // namespace quorvel
