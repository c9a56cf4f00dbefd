#pragma once

#include "actions/ActionBinding.h"
#include "l10n/L10nKey.h"
#include "windows/FocusReturnTarget.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

class AppServices;
class ActionExecutor;

// Runs a binding fired outside the panel (a global direct key, a double tap, a tray favourite)
// with its feedback: the panel hides as the dismissal policy says, the status line, the working
// badge and receipts, the tray's working and failure look, and focus back to the application
// the user came from after the runs that show something of their own. Main thread only.
class BindingRunner {
public:
    // The tray's look, owned by the delegate.
    struct TrayIndicators {
        std::function<void(bool working)> setWorking;
        // A failure text with the attention tint, or nothing to clear an earlier failure.
        std::function<void(std::optional<QString> failure, bool needsAttention)> setFailure;
    };

    BindingRunner(AppServices& services, TrayIndicators tray);

    void run(const ActionBinding& binding, const std::optional<FocusReturnTarget>& focusReturnTarget);

    // The runs after which the previous application gets the focus back.
    static bool shouldReturnFocus(const ActionBinding& binding);
    // The working text of a started run, or the still-running text of a refused one.
    static QString runningStatus(const ActionBinding& binding, bool refused);
    // True when `detail` is the text of `key` in any language.
    static bool isNonRestoringDetail(const QString& detail, L10nKey key);

private:
    AppServices& m_services;
    TrayIndicators m_tray;
};

} // namespace quorvel
