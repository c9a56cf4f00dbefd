#pragma once

#include <functional>

namespace quorvel {

// Work that holds none of the user's data (an engine warming up, a scan of the installed
// applications) is not waited for when its owner goes at the end of the process. The owner drops
// its queued work and hands over what still runs; that finishes on its own. It must hold what it
// uses itself (shared owners, copies), never its former owner.
namespace AbandonedWork {
// `ended` tells, without waiting, whether the work handed over has finished and its threads are
// gone; it is asked again by later calls here, whatever their thread, until it says so. Any
// thread.
void adopt(std::function<bool()> ended);
// At the very end of the process: true when work handed over still runs. The process must
// then end without destroying its static objects, which that work may still be using. Main
// thread.
bool stillRunning();
} // namespace AbandonedWork

} // namespace quorvel
