#pragma once

#include "app/settings/SettingsHost.h"

namespace quorvel {

class LaunchAtLoginToggle;
class SettingsModel;

// Everything a settings page may read or ask of the application; the settings wiring fills it,
// with designated initialisers. What a page asks the application to do it reports by signals.
struct SettingsPageContext {
    SettingsModel* settings = nullptr;
    SettingsHost& host;
    LaunchAtLoginToggle* launchAtLogin = nullptr;
    // False: there is no updater, and its row is not shown.
    bool hasUpdater = false;
};

} // namespace quorvel
