/*
 * Derives the launch flags from switches in the environment and one metadata entry; the smoke
 * switch turns off both clipboard monitoring and notification routing.
 */
#include "core/shell/RuntimeLaunchPolicy.h"

namespace quorvel {

bool RuntimeLaunchPolicy::isSwitchOn(const QProcessEnvironment& environment, const QString& name)
{
    return environment.value(name) == QStringLiteral("1");
}

RuntimeLaunchPolicy RuntimeLaunchPolicy::fromEnvironment(
    const QProcessEnvironment& environment, const QVariantMap& infoDictionary)
{
    RuntimeLaunchPolicy policy;
    policy.isNoNetworkSmoke = isSwitchOn(environment, QStringLiteral("QUORVEL_RUNTIME_NO_NETWORK_SMOKE"));
    // Independent of the smoke switch, which leaves the updater on.
    policy.startsUpdater = !isSwitchOn(environment, QStringLiteral("QUORVEL_DISABLE_UPDATER"));
    policy.allowsClipboardMonitoring = !policy.isNoNetworkSmoke;
    policy.allowsNotificationRouting = !policy.isNoNetworkSmoke;
    // Only a real bool counts: toBool() alone would also accept the string "true" or a nonzero
    // number.
    const QVariant smokeEntry = infoDictionary.value(QStringLiteral("QuorvelOpenMemoryManagementForSmoke"));
    policy.opensMemoryManagementAtLaunch
        = isSwitchOn(environment, QStringLiteral("QUORVEL_OPEN_MEMORY_MANAGEMENT"))
        || (smokeEntry.typeId() == QMetaType::Bool && smokeEntry.toBool());
    return policy;
}

} // namespace quorvel
