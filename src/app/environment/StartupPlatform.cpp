#include "app/environment/StartupPlatform.h"

#include "app/environment/PlatformServices.h"

namespace quorvel {

bool StartupPlatform::endUnresponsiveCopy(qint64 processId, double forceAfterSeconds)
{
    return PlatformServices::endUnresponsiveCopy(processId, forceAfterSeconds);
}

bool StartupPlatform::displayAnswers(const QString& displayName)
{
    return PlatformServices::displayAnswers(displayName);
}

bool StartupPlatform::notifyStartFailure(const QString& summary, const QString& body)
{
    return PlatformServices::notifyStartFailure(summary, body);
}

} // namespace quorvel
