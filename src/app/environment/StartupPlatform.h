#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quorvel {

// What the process entry asks of the desktop before any window or service exists.
class StartupPlatform {
public:
    StartupPlatform() = delete;

    // Ends the copy of ours that holds the instance but does not answer, and waits for it (at
    // most about `forceAfterSeconds` + 1 s). It is signalled only while `stillIdentified` says it
    // still holds the instance.
    static bool endUnresponsiveCopy(
        qint64 processId, const std::function<bool()>& stillIdentified, double forceAfterSeconds);
    // Whether the X server of `displayName` takes connections.
    static bool displayAnswers(const QString& displayName);
    // A desktop notification for a start that failed before any window exists.
    static bool notifyStartFailure(const QString& summary, const QString& body);
};

} // namespace quorvel
