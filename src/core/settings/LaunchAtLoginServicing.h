#pragma once

#include "core/settings/LaunchAtLoginStatus.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Starting the application when the user logs in. The service keeps no state: callers read
// status() again after every change to learn what happened. Main thread.
class LaunchAtLoginServicing {
public:
    using Completion = std::function<void(const std::optional<QString>& error)>;

    virtual ~LaunchAtLoginServicing() = default;
    virtual LaunchAtLoginStatus status() const = 0;
    // Nothing on success, else why not.
    virtual std::optional<QString> registerItem() = 0;
    // The completion runs on the main thread, possibly before this returns.
    virtual void unregisterItem(Completion completion) = 0;
    // Shows where the desktop keeps its login items.
    virtual void openLoginItemSettings() = 0;
};

// Where this copy may not start at login: not found, nothing registers, nothing opens.
class UnavailableLaunchAtLoginService final : public LaunchAtLoginServicing {
public:
    static constexpr const char* unavailableError = "unavailable outside the installed application";

    LaunchAtLoginStatus status() const override { return LaunchAtLoginStatus::notFound; }
    std::optional<QString> registerItem() override { return QString::fromLatin1(unavailableError); }
    void unregisterItem(Completion completion) override { completion(QString::fromLatin1(unavailableError)); }
    void openLoginItemSettings() override { }
};

} // namespace quorvel
