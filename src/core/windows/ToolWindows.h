#pragma once

#include <QString>

namespace quorvel {

// The windows the shell opens on request that belong to other subsystems: settings, the
// first-run guide, the tool windows behind application-window built-ins, and the resource
// window. Each request answers whether a window could be shown.
class ToolWindows {
public:
    virtual ~ToolWindows() = default;

    virtual bool showSettings() = 0;
    virtual bool showOnboarding() = 0;
    virtual bool runAppWindowAction(const QString& builtInActionID) = 0;
    virtual bool showResourceManagement() = 0;
    // After a language change: open windows reload, cached ones are dropped.
    virtual void reloadForLanguageChange() { }
};

// Before those windows exist: nothing opens and every request answers false.
class UnavailableToolWindows final : public ToolWindows {
public:
    bool showSettings() override { return false; }
    bool showOnboarding() override { return false; }
    bool runAppWindowAction(const QString&) override { return false; }
    bool showResourceManagement() override { return false; }
};

} // namespace quorvel
