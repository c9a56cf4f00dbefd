/*
 * Supplies callbacks with fixed empty or rejecting answers, so each can be called without a null
 * check.
 */
#include "core/appmemory/RunningApplicationsAccess.h"

namespace quorvel {

RunningApplicationsAccess RunningApplicationsAccess::none()
{
    // Values match members by position, so this order must follow the struct's.
    return {
        { [] { return QList<ApplicationMemoryCandidate>(); },
            [](const QList<ApplicationMemoryCandidate>&) { return QList<ApplicationProcessFootprint>(); } },
        [](const QString&) { return ApplicationQuitRequestOutcome::rejected(); },
        [](const QString&) { return QString(); },
        [](const QString&) { return QImage(); },
    };
}

} // namespace quorvel
