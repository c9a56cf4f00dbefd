// Running from the panel: application-window built-ins go to the composition root, the rest
// through the binding runner; and what Return runs.
#include "app/panel/PanelWindowController.h"

#include "core/execution/FeedbackTiming.h"

#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/panel/PanelWindowView.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace quorvel {
namespace {

// The kind is checked before the target is looked up, so a binding of another kind is never taken
// for a built-in because of its target text. An ID without a descriptor gives false as well, and
// run() then leaves it to the binding runner.
bool isAppWindowBuiltIn(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return false;
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target);
    return descriptor && descriptor->kind == BuiltInActionKind::appWindow;
}

} // namespace

// Each signal reaches the controller method that changes the panel, so the runner itself needs no
// pointer to it. A launch is recorded on succeeded, not when run() is called.
void PanelWindowController::connectRunner()
{
    connect(&m_runner, &BindingRunner::statusChanged, this, &PanelWindowController::showStatusText);
    connect(&m_runner, &BindingRunner::panelDismissRequested, this, &PanelWindowController::dismissPanel);
    connect(&m_runner, &BindingRunner::activeFocusReturnTargetChanged, this,
        &PanelWindowController::activeFocusReturnTargetChanged);
    connect(
        &m_runner, &BindingRunner::succeeded, this, &PanelWindowController::recordRecentAppLaunchIfNeeded);
}

void PanelWindowController::run(const ActionBinding& binding)
{
    if (isAppWindowBuiltIn(binding)) {
        // Pausing or stopping a screen recording leaves the panel open; for the other
        // application-window actions it is dismissed before the request goes out.
        if (binding.target != BuiltInActionID::pauseScreenRecording
            && binding.target != BuiltInActionID::stopScreenRecording)
            dismissPanel();
        emit appWindowActionRequested(binding.target, m_focusReturnTarget, m_focusSourceWindow);
        return;
    }
    // Does nothing unless the search field is being edited. It comes before the run, so a status
    // text the runner sends meets the grid, not the search pane.
    leaveSearchModeAfterAction();
    m_runner.run(binding, m_focusReturnTarget);
}

void PanelWindowController::runSelection()
{
    // A shown answer wins until the selection moved; then the row; else "nothing selected".
    m_view->searchPane()->runSelection();
}

void PanelWindowController::finishCalculatorCopy(const QString& copyText)
{
    // Copied before the dismissal, so the focus goes back to the target the open panel had,
    // whatever dismissing does to the member.
    const std::optional<FocusReturnTarget> target = m_focusReturnTarget;
    dismissPanel();
    if (target && m_services.focusReturner)
        m_services.focusReturner->restore(*target, FeedbackTiming::focusReturnDelaySeconds);
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { PanelSearchPane::calculatorReceipt(copyText) }, FeedbackTiming::receiptSeconds);
}

void PanelWindowController::recordRecentAppLaunchIfNeeded(const ActionBinding& binding)
{
    m_view->searchPane()->recordRecentAppLaunchIfNeeded(binding);
}

} // namespace quorvel
