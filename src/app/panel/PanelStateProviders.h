#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// What the panel reads from the rest of the application, asked afresh at every use: the inline
// toggles' states, the normalised keys whose global hotkey failed to register, and a number just
// copied for the calculator row.
class PanelStateProviders {
public:
    virtual ~PanelStateProviders() = default;

    virtual bool keepAwakeIsActive() const = 0;
    virtual bool desktopIconsAreHidden() const = 0;
    virtual QSet<QString> unavailableGlobalTriggerKeys() const = 0;
    virtual std::optional<double> calculatorClipboardNumber() const = 0;
};

} // namespace quorvel
