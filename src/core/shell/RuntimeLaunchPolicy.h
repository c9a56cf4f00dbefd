#pragma once

#include <QProcessEnvironment>
#include <QVariantMap>

namespace quorvel {

// Launch switches read from the environment (and the application's own metadata, which a
// Linux build does not have: it reads as empty). Built afresh by each consumer, never stored.
struct RuntimeLaunchPolicy {
    bool isNoNetworkSmoke = false;
    bool startsUpdater = true;
    bool allowsClipboardMonitoring = true;
    bool allowsNotificationRouting = true;
    bool opensMemoryManagementAtLaunch = false;

    static RuntimeLaunchPolicy fromEnvironment(
        const QProcessEnvironment& environment, const QVariantMap& infoDictionary = {});

    // A switch variable is on only when it is exactly "1".
    static bool isSwitchOn(const QProcessEnvironment& environment, const QString& name);

    friend bool operator==(const RuntimeLaunchPolicy&, const RuntimeLaunchPolicy&) = default;
};

} // namespace quorvel
