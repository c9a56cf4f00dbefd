#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Which other running copies of the application a launch asks to quit: every copy but this
// process whose program path does not contain "/dist/", and every copy whose path is unknown.
// Copies run from a "/dist/" folder are left alone.
namespace StaleSiblingPolicy {

// A copy asked to quit is forced after this long: longer than its own quit gate's 3.0 s
// clipboard flush, so forcing it never cuts its last history write short.
inline constexpr double forceAfterSeconds = 3.5;

struct RunningCopy {
    qint64 processId = 0;
    std::optional<QString> programPath;
};

QList<qint64> staleProcessIds(const QList<RunningCopy>& copies, qint64 ownProcessId);

} // namespace StaleSiblingPolicy

} // namespace quorvel
