#pragma once

#include "core/actions/ActionBinding.h"
#include "core/recording/RecordingSaveFolder.h"
#include "core/shell/DesktopCapabilities.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

class LaunchAtLoginToggle;
class SettingsModel;

// What applying or replacing a binding list from the settings window came to.
struct SettingsBindingUpdate {
    QString error; // shown in red; empty on success
    QList<ActionBinding> bindings; // as saved and in effect
    QSet<QString> unavailableGlobalKeys;
    std::optional<QString> backupPath; // the seed reset's copy of the previous file
    explicit operator bool() const { return error.isEmpty(); }
};

// Everything a settings page may read or ask of the application; the settings wiring fills it.
// Hooks left empty do nothing.
struct SettingsPageContext {
    SettingsModel* settings = nullptr;
    LaunchAtLoginToggle* launchAtLogin = nullptr;
    // False: there is no updater, and its row is not shown.
    bool hasUpdater = false;
    std::function<bool()> updaterAutoCheck;
    std::function<void(bool)> setUpdaterAutoCheck;
    std::function<void()> showOnboarding;
    // The sidebar's About Ombril and Feedback & Help.
    std::function<void()> showAbout;
    std::function<void()> openSupport;
    std::function<void()> revealBindings;
    std::function<void()> exportBindings;
    std::function<void()> importBindings;
    std::function<QList<ActionBinding>()> bindings;
    std::function<QSet<QString>()> unavailableGlobalKeys;
    std::function<SettingsBindingUpdate(const QList<ActionBinding>&)> applyBindings;
    std::function<SettingsBindingUpdate()> resetBindings;
    std::function<DesktopCapabilities()> desktopCapabilities;
    // Empty: the Desktop.
    std::function<RecordingSaveFolder::DefaultPlace()> recordingDefaultPlace;
};

} // namespace quorvel
