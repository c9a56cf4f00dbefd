#include "app/environment/StartupPlatform.h"

#include "platform/dbus/DesktopNotice.h"
#include "platform/proc/SameUserProcesses.h"

namespace quorvel {

bool StartupPlatform::endUnresponsiveCopy(qint64 processId, double forceAfterSeconds)
{
    return SameUserProcesses::endAndWait(processId, QStringLiteral("ombril"), forceAfterSeconds);
}

bool StartupPlatform::notifyStartFailure(const QString& summary, const QString& body)
{
    return DesktopNotice::send(summary, body);
}

} // namespace quorvel
