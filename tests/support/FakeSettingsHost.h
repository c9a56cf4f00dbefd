#pragma once

#include "app/settings/SettingsHost.h"

namespace quorvel {

// The application as a settings page sees it, with nothing behind it: the bindings it is given,
// no bindings file to save to (unless it is told to take every list), and the Desktop for
// recordings unless told otherwise.
class FakeSettingsHost final : public SettingsHost {
public:
    QList<ActionBinding> bindingList;
    DesktopCapabilities capabilities;
    RecordingSaveFolder::DefaultPlace defaultPlace = RecordingSaveFolder::DefaultPlace::desktop;
    // Every applied list becomes the list, as a saved bindings file would.
    bool takesBindings = false;

    QList<ActionBinding> bindings() const override { return bindingList; }
    QSet<QString> unavailableGlobalKeys() const override { return {}; }
    SettingsBindingUpdate applyBindings(const QList<ActionBinding>& bindings) override
    {
        if (!takesBindings)
            return noBindingsFile();
        bindingList = bindings;
        SettingsBindingUpdate outcome;
        outcome.bindings = bindings;
        return outcome;
    }
    SettingsBindingUpdate resetBindings() override { return noBindingsFile(); }
    DesktopCapabilities desktopCapabilities() const override { return capabilities; }
    RecordingSaveFolder::DefaultPlace recordingDefaultPlace() const override { return defaultPlace; }
    bool updaterAutoCheck() const override { return true; }

private:
    static SettingsBindingUpdate noBindingsFile()
    {
        SettingsBindingUpdate outcome;
        outcome.error = QStringLiteral("Bindings file is not available in this run context.");
        return outcome;
    }
};

} // namespace quorvel
