#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/PanelActionSource.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>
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
class BindingRunner : public QObject {
    Q_OBJECT

public:
    // Answers the executor to run with; nothing: bindings cannot run in this build.
    using ExecutorProvider = std::function<ActionExecutor*()>;
    // Takes an application-window built-in and answers true; false for anything else.
    using AppWindowActionRunner
        = std::function<bool(const QString& builtInActionID, const std::optional<FocusReturnTarget>&)>;

    // `focusReturner` outlives the executor's runs; nothing: the focus stays. Without
    // `runAppWindowAction` every built-in goes to the executor.
    BindingRunner(PanelActionSource source, ExecutorProvider executor, FocusReturning* focusReturner,
        AppWindowActionRunner runAppWindowAction = {});

    // A run from outside the panel (a global key, the capture chord): the application's
    // executor, focus returner, status line and running action's focus target, the panel hidden
    // when it shows. The tray's look is left to the caller.
    static std::unique_ptr<BindingRunner> outsidePanel(
        AppServices& services, AppWindowActionRunner runAppWindowAction = {});

    void run(const ActionBinding& binding, const std::optional<FocusReturnTarget>& focusReturnTarget);

signals:
    void statusChanged(const QString& text);
    // The panel hides when it shows.
    void panelDismissRequested();
    // The application to give the focus back to after the run going on, and nothing when it ends.
    void activeFocusReturnTargetChanged(const std::optional<FocusReturnTarget>& target);
    void succeeded(const ActionBinding& binding);
    // The tray's look, for runs from outside the panel.
    void workingChanged(bool working);
    // A failure text with the attention tint, or nothing to clear an earlier failure.
    void failureChanged(std::optional<QString> failure, bool needsAttention);

private:
    const PanelActionSource m_source;
    const ExecutorProvider m_executor;
    FocusReturning* const m_focusReturner;
    const AppWindowActionRunner m_runAppWindowAction;
};

} // namespace quorvel
