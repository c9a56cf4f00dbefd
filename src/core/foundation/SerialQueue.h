#pragma once

#include "core/foundation/WorkQueue.h"

namespace quorvel {

// A work queue that runs its tasks one at a time, each once the one before has ended, in the
// order they were posted.
class SerialQueue : public WorkQueue {
public:
    explicit SerialQueue(
        QString label, std::chrono::milliseconds linger = defaultLinger, AtEnd atEnd = AtEnd::finishQueued)
        : WorkQueue(std::move(label), 1, linger, atEnd)
    {
    }
};

} // namespace quorvel
