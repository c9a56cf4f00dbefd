#include "shell/BindingRunner.h"

#include "actions/BuiltInActionID.h"
#include "actions/BuiltInActions.h"
#include "environment/AppServices.h"
#include "environment/AppWindowRouter.h"
#include "windows/PanelWindow.h"
#include "execution/ActionExecutor.h"
#include "execution/ActionFeedbackPolicy.h"
#include "execution/ActionStateCapsule.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "foundation/SystemLog.h"
#include "l10n/L10n.h"
#include "l10n/ResolvedAppLanguage.h"
#include "triggers/PanelActionDismissalPolicy.h"

#include <QPointer>

namespace quorvel {
namespace {

constexpr double receiptSeconds = 2.4;
constexpr double focusReturnDelaySeconds = 0.05;
constexpr const char* executionUnavailable = "Quorvel: action execution unavailable: ";

void dismissPanelIfVisible(AppServices& services)
{
    if (services.panel().isVisible())
        services.panel().dismissPanel();
}

} // namespace

BindingRunner::BindingRunner(AppServices& services, TrayIndicators tray)
    : m_services(services)
    , m_tray(std::move(tray))
{
}

bool BindingRunner::shouldReturnFocus(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return false;
    const QString& id = binding.target;
    return id == BuiltInActionID::ocrClipboardImage || id == BuiltInActionID::translateClipboardText
        || id == BuiltInActionID::scanQRCodeFromScreenshot || BuiltInActions::screenCaptureActionIDs().contains(id);
}

QString BindingRunner::runningStatus(const ActionBinding& binding, bool refused)
{
    L10nKey key = refused ? L10nKey::panelStillRunning : L10nKey::panelWorkingRunning;
    if (binding.kind == ActionBindingKind::builtInAction) {
        if (binding.target == BuiltInActionID::scanQRCodeFromScreenshot)
            key = refused ? L10nKey::panelStillScanning : L10nKey::panelWorkingScanningQR;
        else if (BuiltInActions::screenCaptureActionIDs().contains(binding.target))
            key = refused ? L10nKey::panelStillCapturing : L10nKey::panelWorkingCapturing;
        else
            key = refused ? L10nKey::panelStillRecognizing : L10nKey::panelWorkingRecognizing;
    }
    return L10n::tr(key);
}

bool BindingRunner::isNonRestoringDetail(const QString& detail, L10nKey key)
{
    for (const ResolvedAppLanguage language : allCases<ResolvedAppLanguage>()) {
        if (detail == L10n::string(key, language))
            return true;
    }
    return false;
}

void BindingRunner::run(const ActionBinding& binding, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    if (binding.kind == ActionBindingKind::builtInAction
        && m_services.router().runOrReportUnavailable(binding.target, focusReturnTarget))
        return;
    ActionExecutor* executor = m_services.executor();
    if (!executor) {
        SystemLog::write(executionUnavailable, binding.id);
        m_services.panel().setStatus(L10n::tr(L10nKey::panelToolUnavailableFormat, binding.title), false);
        return;
    }

    const PanelActionDismissalTiming timing = PanelActionDismissalPolicy::timing(binding, PanelActionSource::outsidePanel);
    const bool restoresFocus = shouldReturnFocus(binding);
    const std::optional<QString> workingMessage = ActionStateCapsule::workingMessage(binding);
    if (timing == PanelActionDismissalTiming::beforeExecution)
        dismissPanelIfVisible(m_services);

    QPointer<AppServices> environment(&m_services);
    const TrayIndicators tray = m_tray;
    const auto onStart = [environment, tray, binding, timing, workingMessage] {
        if (!environment)
            return;
        if (timing == PanelActionDismissalTiming::onExecutorStart)
            dismissPanelIfVisible(*environment);
        tray.setWorking(true);
        tray.setFailure(std::nullopt, false);
        environment->panel().setStatus(runningStatus(binding, false), false);
        if (workingMessage)
            FloatingFeedbackPresenter::shared().beginWorking(*workingMessage);
    };
    const auto completion = [environment, tray, binding, restoresFocus, focusReturnTarget,
                             workingMessage](const ActionOutcome& outcome) {
        if (!environment)
            return;
        tray.setWorking(false);
        FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
        bool returnFocus = restoresFocus;
        if (const ActionFailure* failure = outcome.failure()) {
            const QString text = failure->localizedDescription();
            environment->panel().setStatus(text, false);
            const bool cancelled = failure->isRegistryError(ActionRegistryError::Case::screenCaptureCancelled);
            if (workingMessage || !cancelled)
                feedback.endWorking(QStringLiteral("⚠ ") + text, receiptSeconds);
            tray.setFailure(text, !cancelled);
        } else {
            const ActionResult& result = *outcome.result();
            const QString summary = result.title + QStringLiteral(": ") + result.detail;
            environment->panel().setStatus(summary, false);
            if (workingMessage)
                feedback.endWorking(QStringLiteral("✓ ") + (result.receipt ? result.receipt->message : summary), receiptSeconds);
            else
                feedback.showReceipt(ActionFeedbackPolicy::successReceipt(binding, result), receiptSeconds);
            tray.setFailure(std::nullopt, false);
            // The annotation editor and a save dialog are windows of ours that keep the focus.
            if (isNonRestoringDetail(result.detail, L10nKey::panelOpenedAnnotation)
                || isNonRestoringDetail(result.detail, L10nKey::actionDetailChooseWhereToSaveScreenshot))
                returnFocus = false;
        }
        if (returnFocus && focusReturnTarget)
            environment->focusReturner().restore(*focusReturnTarget, focusReturnDelaySeconds);
    };
    if (!executor->execute(binding, onStart, completion)) {
        m_services.panel().setStatus(runningStatus(binding, true), false);
    }
}

} // namespace quorvel
