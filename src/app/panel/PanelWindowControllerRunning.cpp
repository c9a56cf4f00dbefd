// Running from the panel: one binding through the executor or the composition root, with
// the dismissal timing, status texts, receipts and focus return, and what Return runs.
#include "panel/PanelWindowController.h"

#include "actions/BuiltInActionID.h"
#include "actions/BuiltInActions.h"
#include "execution/ActionExecutor.h"
#include "execution/ActionFeedbackPolicy.h"
#include "execution/ActionStateCapsule.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "l10n/L10n.h"
#include "settings/SettingsModel.h"
#include "shell/BindingRunner.h"
#include "triggers/PanelActionDismissalPolicy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace quorvel {
namespace {

constexpr double receiptSeconds = 2.4;
constexpr double focusReturnDelaySeconds = 0.05;

bool isAppWindowBuiltIn(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return false;
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target);
    return descriptor && descriptor->kind == BuiltInActionKind::appWindow;
}

} // namespace

bool PanelWindowController::shouldReturnFocus(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return false;
    static const QStringList returning{
        BuiltInActionID::ocrClipboardImage,          BuiltInActionID::captureScreenRegion,
        BuiltInActionID::captureScreenEllipse,       BuiltInActionID::captureScreenSquare,
        BuiltInActionID::captureScreenAspect16x9,    BuiltInActionID::captureScreenAspect4x3,
        BuiltInActionID::captureScreenRegionAndRecognize, BuiltInActionID::captureScreenRegionAndRemember,
        BuiltInActionID::captureScreenWindow,        BuiltInActionID::captureFullScreen,
        BuiltInActionID::captureDelayedScreen,       BuiltInActionID::captureSystemInteractive,
        BuiltInActionID::recaptureLastScreenRegion,  BuiltInActionID::scanQRCodeFromScreenshot,
    };
    return returning.contains(binding.target);
}

namespace {

L10nKey statusKey(const ActionBinding& binding, bool refused)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return refused ? L10nKey::panelStillRunning : L10nKey::panelWorkingRunning;
    if (binding.target == BuiltInActionID::scanQRCodeFromScreenshot)
        return refused ? L10nKey::panelStillScanning : L10nKey::panelWorkingScanningQR;
    if (binding.target == BuiltInActionID::translateClipboardText)
        return refused ? L10nKey::panelStillTranslating : L10nKey::panelWorkingTranslating;
    if (BuiltInActions::screenCaptureActionIDs().contains(binding.target))
        return refused ? L10nKey::panelStillCapturing : L10nKey::panelWorkingCapturing;
    return refused ? L10nKey::panelStillRecognizing : L10nKey::panelWorkingRecognizing;
}

} // namespace

QString PanelWindowController::runningStatus(const ActionBinding& binding) { return L10n::tr(statusKey(binding, false)); }

QString PanelWindowController::alreadyRunningStatus(const ActionBinding& binding)
{
    return L10n::tr(statusKey(binding, true));
}

void PanelWindowController::run(const ActionBinding& binding)
{
    if (isAppWindowBuiltIn(binding)) {
        if (binding.target != BuiltInActionID::pauseScreenRecording && binding.target != BuiltInActionID::stopScreenRecording)
            dismissPanel();
        if (onAppWindowAction)
            onAppWindowAction(binding.target, m_focusReturnTarget, m_focusSourceWindow);
        return;
    }
    leaveSearchModeAfterAction();
    const std::optional<FocusReturnTarget> target = m_focusReturnTarget;
    const PanelActionDismissalTiming timing = PanelActionDismissalPolicy::timing(binding, PanelActionSource::panel);
    const bool returnsFocus = shouldReturnFocus(binding);
    if (returnsFocus && onActionFocusReturnTargetChanged)
        onActionFocusReturnTargetChanged(target);
    const std::optional<QString> working = ActionStateCapsule::workingMessage(binding);
    if (timing == PanelActionDismissalTiming::beforeExecution)
        dismissPanel();

    ActionExecutor* executor = m_services.executor;
    if (!executor) {
        showStatusText(L10n::tr(L10nKey::panelStillRunning));
        return;
    }
    QPointer<PanelWindowController> self(this);
    const auto onStart = [self, binding, timing, working] {
        if (!self)
            return;
        if (timing == PanelActionDismissalTiming::onExecutorStart)
            self->dismissPanel();
        self->showStatusText(runningStatus(binding));
        if (working)
            FloatingFeedbackPresenter::shared().beginWorking(*working);
    };
    const bool dismissOnSuccess = timing == PanelActionDismissalTiming::onSuccess;
    const auto completion = [self, binding, returnsFocus, target, working, dismissOnSuccess](const ActionOutcome& outcome) {
        if (self)
            self->finishRun(binding, outcome, returnsFocus, target, working, dismissOnSuccess);
    };
    if (!executor->execute(binding, onStart, completion)) {
        if (returnsFocus && onActionFocusReturnTargetChanged)
            onActionFocusReturnTargetChanged(std::nullopt);
        showStatusText(alreadyRunningStatus(binding));
    }
}

void PanelWindowController::finishRun(const ActionBinding& binding, const ActionOutcome& outcome, bool returnsFocus,
                                      const std::optional<FocusReturnTarget>& target, const std::optional<QString>& working,
                                      bool dismissOnSuccess)
{
    FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
    bool restore = returnsFocus;
    if (const ActionFailure* failure = outcome.failure()) {
        const QString text = failure->localizedDescription();
        showStatusText(text);
        if (working)
            feedback.endWorking(QStringLiteral("⚠ ") + text, receiptSeconds);
        else
            feedback.showReceipt(ActionFeedbackPolicy::failureReceipt(*failure), receiptSeconds);
    } else {
        const ActionResult& result = *outcome.result();
        recordRecentAppLaunchIfNeeded(binding);
        const QString summary = result.title + QStringLiteral(": ") + result.detail;
        showStatusText(summary);
        if (working)
            feedback.endWorking(QStringLiteral("✓ ") + (result.receipt ? result.receipt->message : summary), receiptSeconds);
        else
            feedback.showReceipt(ActionFeedbackPolicy::successReceipt(binding, result), receiptSeconds);
        if (dismissOnSuccess)
            dismissPanel();
        // The annotation editor and a save choice are windows of ours that keep the focus.
        if (BindingRunner::isNonRestoringDetail(result.detail, L10nKey::panelOpenedAnnotation)
            || BindingRunner::isNonRestoringDetail(result.detail, L10nKey::actionDetailChooseWhereToSaveScreenshot))
            restore = false;
    }
    if (restore && target && m_services.focusReturner)
        m_services.focusReturner->restore(*target, focusReturnDelaySeconds);
    if (returnsFocus && onActionFocusReturnTargetChanged)
        onActionFocusReturnTargetChanged(std::nullopt);
}

void PanelWindowController::runSelection()
{
    if (!m_state.userDidNavigate && copyCalculatorResultIfPresent())
        return;
    if (const std::optional<ActionBinding> selected = m_state.selectedBinding()) {
        run(*selected);
        return;
    }
    if (copyCalculatorResultIfPresent())
        return;
    showStatusText(L10n::tr(L10nKey::panelNoActionSelected));
}

bool PanelWindowController::copyCalculatorResultIfPresent()
{
    if (!m_state.calculatorResult)
        return false;
    const QString copyText = m_state.calculatorResult->copyText;
    QGuiApplication::clipboard()->setText(copyText);
    m_state.commitCalculatorResult();
    const std::optional<FocusReturnTarget> target = m_focusReturnTarget;
    dismissPanel();
    if (target && m_services.focusReturner)
        m_services.focusReturner->restore(*target, focusReturnDelaySeconds);
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt{L10n::tr(L10nKey::calculatorCopiedFormat, copyText)},
                                                    receiptSeconds);
    return true;
}

void PanelWindowController::recordRecentAppLaunchIfNeeded(const ActionBinding& binding)
{
    if (m_recentAppLaunches.recordLaunchIfApplication(binding, QDateTime::currentDateTimeUtc()))
        m_recentAppLaunches.save(m_services.settings->preferenceStore());
}

} // namespace quorvel
