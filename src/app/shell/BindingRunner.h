#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/PanelActionSource.h"
#include "core/windows/FocusReturnTarget.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class ActionExecutor;
class AppServices;

// Runs a binding through the executor with its feedback, for the panel and for the triggers
// outside it (a global direct key, a double tap, a tray favourite): the panel hides as the
// dismissal policy says, the status line, the working badge and receipts, the tray's working and
// failure look, and focus back to the application the user came from after the runs that show
// something of their own. Main thread only; closures given to the executor do nothing once the
// runner is gone.
class BindingRunner {
public:
    // The tray's look, owned by the delegate.
    struct TrayIndicators {
        std::function<void(bool working)> setWorking;
        // A failure text with the attention tint, or nothing to clear an earlier failure.
        std::function<void(std::optional<QString> failure, bool needsAttention)> setFailure;
    };

    // What a run reaches. setStatus and dismissPanel are required (dismissPanel hides the panel
    // when it shows); the other hooks may be left empty.
    struct Dependencies {
        PanelActionSource source = PanelActionSource::panel;
        std::function<ActionExecutor*()> executor; // nothing: bindings cannot run in this build
        FocusReturning* focusReturner = nullptr; // outlives the executor's runs; nothing: the focus stays
        std::function<void(const QString& text)> setStatus;
        std::function<void()> dismissPanel;
        // Takes an application-window built-in and answers true; false for anything else.
        std::function<bool(const QString& builtInActionID, const std::optional<FocusReturnTarget>&)>
            runAppWindowAction;
        // The application to give the focus back to after the run going on, and nothing when it ends.
        std::function<void(const std::optional<FocusReturnTarget>&)> activeFocusReturnTargetChanged;
        std::function<void(const ActionBinding&)> succeeded;
        std::optional<TrayIndicators> tray; // runs from outside the panel show in the tray
    };

    explicit BindingRunner(Dependencies dependencies);

    // A run from outside the panel (a global key, the capture chord): the application's
    // executor, focus returner, status line and running action's focus target, the panel hidden
    // when it shows. The hooks for application windows and the tray are left to the caller.
    static Dependencies outsidePanel(AppServices& services);

    void run(const ActionBinding& binding, const std::optional<FocusReturnTarget>& focusReturnTarget);

private:
    std::shared_ptr<const Dependencies> m_dependencies; // held weakly by the executor's closures
};

} // namespace quorvel
