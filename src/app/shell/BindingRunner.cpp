#include "app/shell/BindingRunner.h"
#include "core/execution/FeedbackTiming.h"

#include "app/environment/AppServices.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/ActionExecutor.h"
#include "core/execution/ActionFeedbackPolicy.h"
#include "core/execution/ActionStateCapsule.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/triggers/BindingRunPolicy.h"
#include "core/triggers/PanelActionDismissalPolicy.h"
#include "core/windows/PanelWindow.h"

namespace quorvel {
namespace {

using Dependencies = BindingRunner::Dependencies;

constexpr const char* executionUnavailable = "Quorvel: action execution unavailable: ";

// One run as it was decided when it began.
struct Run {
    ActionBinding binding;
    std::optional<FocusReturnTarget> focusReturnTarget;
    PanelActionDismissalTiming timing = PanelActionDismissalTiming::onSuccess;
    bool returnsFocus = false;
    std::optional<QString> workingMessage;
};

void announceFocusReturnTarget(
    const Dependencies& dependencies, const std::optional<FocusReturnTarget>& target)
{
    if (dependencies.activeFocusReturnTargetChanged)
        dependencies.activeFocusReturnTargetChanged(target);
}

void showStarted(const Dependencies& dependencies, const Run& run)
{
    if (run.timing == PanelActionDismissalTiming::onExecutorStart)
        dependencies.dismissPanel();
    if (dependencies.tray) {
        dependencies.tray->setWorking(true);
        dependencies.tray->setFailure(std::nullopt, false);
    }
    dependencies.setStatus(L10n::tr(BindingRunPolicy::statusKey(run.binding, false)));
    if (run.workingMessage)
        FloatingFeedbackPresenter::shared().beginWorking(*run.workingMessage);
}

void showFailure(const Dependencies& dependencies, const Run& run, const ActionFailure& failure)
{
    const QString text = failure.localizedDescription();
    dependencies.setStatus(text);
    FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
    // A cancelled screenshot is the user's choice: from outside it leaves no receipt and no tint.
    const bool cancelled = failure.isRegistryError(ActionRegistryError::Case::screenCaptureCancelled);
    if (run.workingMessage)
        feedback.endWorking(QStringLiteral("⚠ ") + text, FeedbackTiming::receiptSeconds);
    else if (dependencies.source == PanelActionSource::panel)
        feedback.showReceipt(ActionFeedbackPolicy::failureReceipt(failure), FeedbackTiming::receiptSeconds);
    else if (!cancelled)
        feedback.endWorking(QStringLiteral("⚠ ") + text, FeedbackTiming::receiptSeconds);
    if (dependencies.tray)
        dependencies.tray->setFailure(text, !cancelled);
}

void showSuccess(const Dependencies& dependencies, const Run& run, const ActionResult& result)
{
    if (dependencies.succeeded)
        dependencies.succeeded(run.binding);
    const QString summary = result.title + QStringLiteral(": ") + result.detail;
    dependencies.setStatus(summary);
    FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
    if (run.workingMessage)
        feedback.endWorking(QStringLiteral("✓ ") + (result.receipt ? result.receipt->message : summary),
            FeedbackTiming::receiptSeconds);
    else
        feedback.showReceipt(
            ActionFeedbackPolicy::successReceipt(run.binding, result), FeedbackTiming::receiptSeconds);
    if (dependencies.tray)
        dependencies.tray->setFailure(std::nullopt, false);
    if (run.timing == PanelActionDismissalTiming::onSuccess)
        dependencies.dismissPanel();
}

void finish(const Dependencies& dependencies, const Run& run, const ActionOutcome& outcome)
{
    if (dependencies.tray)
        dependencies.tray->setWorking(false);
    bool returnFocus = run.returnsFocus;
    if (const ActionFailure* failure = outcome.failure()) {
        showFailure(dependencies, run, *failure);
    } else {
        showSuccess(dependencies, run, *outcome.result());
        if (BindingRunPolicy::isNonRestoringDetail(outcome.result()->detail))
            returnFocus = false;
    }
    if (returnFocus && run.focusReturnTarget && dependencies.focusReturner)
        dependencies.focusReturner->restore(*run.focusReturnTarget, FeedbackTiming::focusReturnDelaySeconds);
    if (run.returnsFocus)
        announceFocusReturnTarget(dependencies, std::nullopt);
}

} // namespace

BindingRunner::BindingRunner(Dependencies dependencies)
    : m_dependencies(std::make_shared<const Dependencies>(std::move(dependencies)))
{
}

BindingRunner::Dependencies BindingRunner::outsidePanel(AppServices& services)
{
    Dependencies runner;
    runner.source = PanelActionSource::outsidePanel;
    runner.executor = [&services] { return services.executor(); };
    runner.focusReturner = &services.focusReturner();
    runner.setStatus = [&services](const QString& text) { services.panel().setStatus(text, false); };
    runner.dismissPanel = [&services] {
        if (services.panel().isVisible())
            services.panel().dismissPanel();
    };
    runner.activeFocusReturnTargetChanged = [&services](const std::optional<FocusReturnTarget>& target) {
        services.setActiveActionFocusReturnTarget(target);
    };
    return runner;
}

void BindingRunner::run(
    const ActionBinding& binding, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Held for the whole call: a run done at once may end in a hook that lets this runner go.
    const std::shared_ptr<const Dependencies> held = m_dependencies;
    const Dependencies& dependencies = *held;
    if (binding.kind == ActionBindingKind::builtInAction && dependencies.runAppWindowAction
        && dependencies.runAppWindowAction(binding.target, focusReturnTarget))
        return;
    ActionExecutor* executor = dependencies.executor ? dependencies.executor() : nullptr;
    if (!executor) {
        SystemLog::write(executionUnavailable, binding.id);
        dependencies.setStatus(L10n::tr(L10nKey::panelToolUnavailableFormat, binding.title));
        return;
    }

    const Run run { binding, focusReturnTarget,
        PanelActionDismissalPolicy::timing(binding, dependencies.source),
        BindingRunPolicy::returnsFocus(binding, dependencies.source),
        ActionStateCapsule::workingMessage(binding) };
    if (run.returnsFocus)
        announceFocusReturnTarget(dependencies, focusReturnTarget);
    if (run.timing == PanelActionDismissalTiming::beforeExecution)
        dependencies.dismissPanel();

    const std::weak_ptr<const Dependencies> weak = held;
    const auto onStart = [weak, run] {
        if (const std::shared_ptr<const Dependencies> alive = weak.lock())
            showStarted(*alive, run);
    };
    const auto completion = [weak, run](const ActionOutcome& outcome) {
        if (const std::shared_ptr<const Dependencies> alive = weak.lock())
            finish(*alive, run, outcome);
    };
    if (!executor->execute(binding, onStart, completion)) {
        if (run.returnsFocus)
            announceFocusReturnTarget(dependencies, std::nullopt);
        dependencies.setStatus(L10n::tr(BindingRunPolicy::statusKey(binding, true)));
    }
}

} // namespace quorvel
