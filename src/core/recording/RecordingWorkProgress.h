#pragma once

#include <QString>

namespace quorvel {

// What long recording work (a movie being finished, a GIF being written) tells while it runs,
// from its own thread: a quit waits for the work as long as it moves, and a file the work has
// begun but not completed is removed should the process have to end before it is done.
class RecordingWorkProgress {
public:
    virtual ~RecordingWorkProgress() = default;
    // A frame, or a block of sound, was written.
    virtual void advanced() = 0;
    // `path` is being written and is incomplete until `fileCompleted()`.
    virtual void fileStarted(const QString& path) = 0;
    // The file named last is complete, or gone.
    virtual void fileCompleted() = 0;
};

} // namespace quorvel
