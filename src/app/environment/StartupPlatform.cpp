/*
 * Passes three start-up requests unchanged to static functions of PlatformServices, so callers
 * need no PlatformServices object and include only this small header. No state is kept between the
 * calls.
 */
#include "app/environment/StartupPlatform.h"

#include "app/environment/PlatformServices.h"

namespace quorvel {

bool StartupPlatform::endUnresponsiveCopy(
    qint64 processId, const std::function<bool()>& stillIdentified, double forceAfterSeconds)
{
    return PlatformServices::endUnresponsiveCopy(processId, stillIdentified, forceAfterSeconds);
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
