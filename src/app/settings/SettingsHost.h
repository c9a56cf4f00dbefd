#pragma once

#include "app/settings/SettingsBindingUpdate.h"
#include "core/actions/ActionBinding.h"
#include "core/recording/RecordingSaveFolder.h"
#include "core/shell/DesktopCapabilities.h"

#include <QList>
#include <QSet>
#include <QString>

namespace quorvel {

// What the settings pages and the first-run guide read from the application, and the binding
// lists they hand it; each answer is asked for anew when a page needs it. The settings wiring
// answers. Main thread.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    virtual QList<ActionBinding> bindings() const = 0;
    virtual QSet<QString> unavailableGlobalKeys() const = 0;
    // Saves the list and puts it in effect.
    virtual SettingsBindingUpdate applyBindings(const QList<ActionBinding>& bindings) = 0;
    // Replaces the list with the seed bindings, keeping a copy of the previous file.
    virtual SettingsBindingUpdate resetBindings() = 0;
    virtual DesktopCapabilities desktopCapabilities() const = 0;
    // Where a recording goes while no folder is chosen.
    virtual RecordingSaveFolder::DefaultPlace recordingDefaultPlace() const = 0;
    // Only asked while there is an updater.
    virtual bool updaterAutoCheck() const = 0;
};

} // namespace quorvel
