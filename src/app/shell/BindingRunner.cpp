/*
 * Runs one binding from request to final feedback. The request goes first to an optional
 * window-action handler, then to the executor, with a start closure and a completion closure that
 * share one snapshot of the run's decisions. The start closure raises the working state. The
 * completion closure lowers it, shows success or failure, and settles the focus. Signals pass
 * through a guarded pointer, since a receiver may delete the runner midway, while the floating
 * feedback and the focus return use only the snapshot.
 */
#include "app/shell/BindingRunner.h"
#include "core/execution/FeedbackTiming.h"

#include "app/environment/AppServices.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/ActionExecutor.h"
#include "core/execution/ActionFeedbackPolicy.h"
#include "core/execution/ActionStateCapsule.h"
#include "core/foundation/ShownText.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/triggers/BindingRunPolicy.h"
#include "core/triggers/PanelActionDismissalPolicy.h"
#include "core/windows/PanelWindow.h"

#include <QPointer>

#include <utility>

namespace quorvel {
namespace {

constexpr const char* executionUnavailable = "Quorvel: action execution unavailable: ";

// One run as it was decided when it began, with what it needs that is not a report.
struct Run {
    ActionBinding binding;
    std::optional<FocusReturnTarget> focusReturnTarget;
    PanelActionSource source = PanelActionSource::panel;
    // Borrowed, not owned; null means the focus is left where it is.
    FocusReturning* focusReturner = nullptr;
    PanelActionDismissalTiming timing = PanelActionDismissalTiming::onSuccess;
    bool returnsFocus = false;
    // When set, the run opens the floating working badge at its start and must close it with
    // endWorking; when empty, the outcome is shown without a badge to close.
    std::optional<QString> workingMessage;
};

// A receiver may let the runner go while it is told something: the run's other feedback still
// shows, and what it would have told the runner's receivers goes nowhere, as they went with it.
template <typename Signal, typename... Arguments>
void report(const QPointer<BindingRunner>& runner, Signal signal, Arguments&&... arguments)
{
    // Checked again for every signal, because the receiver of the previous one may have deleted
    // the runner.
    if (runner)
        emit(runner.data()->*signal)(std::forward<Arguments>(arguments)...);
}

void showStarted(const QPointer<BindingRunner>& runner, const Run& run)
{
    if (run.timing == PanelActionDismissalTiming::onExecutorStart)
        report(runner, &BindingRunner::panelDismissRequested);
    report(runner, &BindingRunner::workingChanged, true);
    report(runner, &BindingRunner::failureChanged, std::nullopt, false);
    report(runner, &BindingRunner::statusChanged, L10n::tr(BindingRunPolicy::statusKey(run.binding, false)));
    if (run.workingMessage)
        FloatingFeedbackPresenter::shared().beginWorking(*run.workingMessage);
}

void showFailure(const QPointer<BindingRunner>& runner, const Run& run, const ActionFailure& failure)
{
    const QString text = failure.localizedDescription();
    report(runner, &BindingRunner::statusChanged, text);
    FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
    // A cancelled screenshot is the user's choice: from outside it leaves no receipt and no tint.
    const bool cancelled = failure.isRegistryError(ActionRegistryError::Case::screenCaptureCancelled);
    // A run that opened the working badge has to close it, so this case comes before the source
    // and the cancellation are looked at.
    if (run.workingMessage)
        feedback.endWorking(QStringLiteral("⚠ ") + text, FeedbackTiming::receiptSeconds);
    else if (run.source == PanelActionSource::panel)
        feedback.showReceipt(ActionFeedbackPolicy::failureReceipt(failure), FeedbackTiming::receiptSeconds);
    else if (!cancelled)
        feedback.endWorking(QStringLiteral("⚠ ") + text, FeedbackTiming::receiptSeconds);
    // A cancelled screenshot still sends its text, but with the attention flag false.
    report(runner, &BindingRunner::failureChanged, text, !cancelled);
}

void showSuccess(const QPointer<BindingRunner>& runner, const Run& run, const ActionResult& result)
{
    report(runner, &BindingRunner::succeeded, run.binding);
    FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
    // A title "Copy" with detail "Done" gives "Copy: Done". The status line takes this text; the
    // badge prefers the result's own receipt message when there is one.
    const QString summary = result.title + QStringLiteral(": ") + result.detail;
    report(runner, &BindingRunner::statusChanged, summary);
    if (run.workingMessage)
        feedback.endWorking(QStringLiteral("✓ ") + (result.receipt ? result.receipt->message : summary),
            FeedbackTiming::receiptSeconds);
    else
        feedback.showReceipt(
            ActionFeedbackPolicy::successReceipt(run.binding, result), FeedbackTiming::receiptSeconds);
    report(runner, &BindingRunner::failureChanged, std::nullopt, false);
    if (run.timing == PanelActionDismissalTiming::onSuccess)
        report(runner, &BindingRunner::panelDismissRequested);
}

// Lowers the working state first, then shows the outcome, then deals with the focus. A failure
// leaves the focus decision made at the start unchanged; a success can revoke it through its
// detail text.
void finish(const QPointer<BindingRunner>& runner, const Run& run, const ActionOutcome& outcome)
{
    report(runner, &BindingRunner::workingChanged, false);
    bool returnFocus = run.returnsFocus;
    if (const ActionFailure* failure = outcome.failure()) {
        showFailure(runner, run, *failure);
    } else {
        showSuccess(runner, run, *outcome.result());
        if (BindingRunPolicy::isNonRestoringDetail(outcome.result()->detail))
            returnFocus = false;
    }
    if (returnFocus && run.focusReturnTarget && run.focusReturner)
        run.focusReturner->restore(*run.focusReturnTarget, FeedbackTiming::focusReturnDelaySeconds);
    // Tests the run's original decision, not the local one: the target was announced when the run
    // began, so it is withdrawn even if the focus was not restored.
    if (run.returnsFocus)
        report(runner, &BindingRunner::activeFocusReturnTargetChanged, std::nullopt);
}

} // namespace

BindingRunner::BindingRunner(PanelActionSource source, ExecutorProvider executor,
    FocusReturning* focusReturner, AppWindowActionRunner runAppWindowAction)
    : m_source(source)
    , m_executor(std::move(executor))
    , m_focusReturner(focusReturner)
    , m_runAppWindowAction(std::move(runAppWindowAction))
{
}

// The executor is asked for anew at each run. The provider keeps a reference to the services, so
// they must outlive the runner; the connections end with whichever side goes first.
std::unique_ptr<BindingRunner> BindingRunner::outsidePanel(
    AppServices& services, AppWindowActionRunner runAppWindowAction)
{
    auto runner = std::make_unique<BindingRunner>(
        PanelActionSource::outsidePanel, [&services] { return services.executor(); },
        &services.focusReturner(), std::move(runAppWindowAction));
    connect(runner.get(), &BindingRunner::statusChanged, &services,
        [&services](const QString& text) { services.panel().setStatus(text, false); });
    connect(runner.get(), &BindingRunner::panelDismissRequested, &services, [&services] {
        if (services.panel().isVisible())
            services.panel().dismissPanel();
    });
    connect(runner.get(), &BindingRunner::activeFocusReturnTargetChanged, &services,
        &AppServices::setActiveActionFocusReturnTarget);
    return runner;
}

void BindingRunner::run(
    const ActionBinding& binding, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Only built-ins are offered to the handler. If it answers true, the run ends here without any
    // signal or feedback from this class.
    if (binding.kind == ActionBindingKind::builtInAction && m_runAppWindowAction
        && m_runAppWindowAction(binding.target, focusReturnTarget))
        return;
    ActionExecutor* executor = m_executor ? m_executor() : nullptr;
    if (!executor) {
        SystemLog::write(executionUnavailable, binding.id);
        emit statusChanged(L10n::tr(L10nKey::panelToolUnavailableFormat, ShownText::elided(binding.title)));
        return;
    }

    // Taken before the first report. From there on the code uses this pointer, the snapshot and
    // the local executor instead of members, which may be gone after any signal.
    const QPointer<BindingRunner> self(this);
    const Run run { binding, focusReturnTarget, m_source, m_focusReturner,
        PanelActionDismissalPolicy::timing(binding, m_source),
        BindingRunPolicy::returnsFocus(binding, m_source), ActionStateCapsule::workingMessage(binding) };
    if (run.returnsFocus)
        report(self, &BindingRunner::activeFocusReturnTargetChanged, focusReturnTarget);
    if (run.timing == PanelActionDismissalTiming::beforeExecution)
        report(self, &BindingRunner::panelDismissRequested);

    // Both closures copy the snapshot, so they do not depend on the caller's binding or target
    // still existing when the executor calls them.
    const auto onStart = [self, run] {
        if (self)
            showStarted(self, run);
    };
    const auto completion = [self, run](const ActionOutcome& outcome) {
        if (self)
            finish(self, run, outcome);
    };
    // When the executor refuses the run, the focus target announced above is withdrawn here, as
    // this branch does not go through finish. A panel already dismissed before execution is not
    // brought back.
    if (!executor->execute(binding, onStart, completion)) {
        if (run.returnsFocus)
            report(self, &BindingRunner::activeFocusReturnTargetChanged, std::nullopt);
        report(self, &BindingRunner::statusChanged, L10n::tr(BindingRunPolicy::statusKey(binding, true)));
    }
}

} // namespace quorvel
