#pragma once

#include "core/shell/QuitBound.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Which other running copies of the application a launch that took the instance asks to quit: a
// copy of the same data folder that holds an instance lock of its own (one started with another
// runtime folder, which the lock of this one cannot keep out) and whose program path does not
// contain "/dist/" or is unknown. A copy that holds no instance lock is a launch waiting to hand
// its request over, or a quit about to end: it is never asked. Copies run from a "/dist/" folder
// are left alone.
namespace StaleSiblingPolicy {

// A copy asked to quit is forced only once its quit had its whole bound: it ends itself within
// the bound whatever it waits for (its main thread stuck too), so one still there after it
// saves nothing any more (stopped for good, or an older version's), and forcing it never cuts a
// save of its own short.
inline constexpr double forceAfterSeconds = QuitBound::seconds + QuitBound::endMarginSeconds;

struct RunningCopy {
    qint64 processId = 0;
    std::optional<QString> programPath;
    bool holdsInstanceLock = false;
};

QList<qint64> staleProcessIds(const QList<RunningCopy>& copies, qint64 ownProcessId);

} // namespace StaleSiblingPolicy

} // namespace quorvel
