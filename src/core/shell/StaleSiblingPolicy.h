#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Which other running copies of the application a launch asks to quit: every copy but this
// process whose program path does not contain "/dist/", and every copy whose path is unknown.
// Copies run from a "/dist/" folder are left alone.
namespace StaleSiblingPolicy {

struct RunningCopy {
    qint64 processId = 0;
    std::optional<QString> programPath;
};

QList<qint64> staleProcessIds(const QList<RunningCopy>& copies, qint64 ownProcessId);

} // namespace StaleSiblingPolicy

} // namespace quorvel
