#pragma once

#include "app/environment/AppEnvironment.h"
#include "app/environment/PlatformServices.h"
#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWiring.h"
#include "core/settings/SettingsModel.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace x11kit {

// The launcher panel composed in this process as the app composes it, on a bindings folder of
// its own that logs opened URLs: for tests that look at or click into its widgets.
struct ComposedPanel {
    QTemporaryDir root;
    QProcessEnvironment variables;
    std::unique_ptr<quorvel::SettingsModel> settings;
    std::unique_ptr<quorvel::PlatformServices> platform;
    std::unique_ptr<quorvel::AppEnvironment> environment;

    ComposedPanel();

    quorvel::PanelWindowController& panel() { return *environment->panel().controller(); }
    QByteArray bindingsFile() const;
    QByteArray openLog() const;
    // Shows it and waits until it is the active window.
    bool showActive();
};

} // namespace x11kit
