/*
 * Returns focus to the window the user came from and then pastes there, either one copied entry or
 * a whole sequence. Both routes pass through activate(), which keeps a single pending activation
 * and completes it when the observer reports the wanted window as active. A single pick then waits
 * for the pacing and goes to the executor, whose outcome becomes a status or receipt; a sequence
 * goes to the runner, and losing the target's focus interrupts it. Callbacks handed out hold a
 * weak alive flag, since they may arrive after destruction.
 */
#include "core/clipboard/AutoPasteCoordinator.h"

#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteTargetWindows.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

namespace quorvel {
namespace {
constexpr double alreadyRunningSeconds = 2.8;
constexpr double copiedOnlySeconds = 2.8;
constexpr double needsAccessibilitySeconds = 3.6;
constexpr double focusFailedSeconds = 3.0;
constexpr double sequenceEndedSeconds = 3.2;
} // namespace

AutoPasteCoordinator::AutoPasteCoordinator(Services services, Presentation presentation)
    : m_settings(services.settings)
    , m_trustChecker(services.trustChecker)
    , m_windows(services.windows)
    , m_scheduler(services.scheduler)
    , m_ownProcessId(services.ownProcessId)
    , m_presentation(std::move(presentation))
    , m_pacing(services.windows, services.scheduler)
    , m_executor(services.settings, services.trustChecker, services.keyPoster)
    , m_runner(services.keyPoster, m_pacing, services.scheduler)
{
    m_windows.observeActiveWindow([this](quint32 window) { activeWindowChanged(window); });
}

AutoPasteCoordinator::~AutoPasteCoordinator()
{
    // The observer installed by the constructor captures `this`, so it is replaced by an empty one
    // before the members go.
    m_windows.observeActiveWindow({});
    m_pacing.cancel();
}

bool AutoPasteCoordinator::isUsable(const std::optional<FocusReturnTarget>& target) const
{
    // A window of this process is refused, since the paste is meant for another application; the
    // window must also still exist.
    return target && target->window != 0 && target->processId != m_ownProcessId
        && m_windows.exists(target->window);
}

void AutoPasteCoordinator::receipt(const QString& text, double durationSeconds) const
{
    if (m_presentation.receipt)
        m_presentation.receipt(text, durationSeconds);
}

// Handles one click whose entry is already copied. Returns true when a running sequence turned the
// click away or the explanation was put up, and false when the click went on to the focus return,
// even if the target proved unusable.
bool AutoPasteCoordinator::handleClickAfterCopy(
    const std::optional<FocusReturnTarget>& target, const std::function<void()>& beforeFocusReturn)
{
    if (isSequenceInProgress()) {
        receipt(L10n::tr(L10nKey::clipboardSequenceAlreadyRunning), alreadyRunningSeconds);
        return true;
    }
    // A newer click replaces an activation still waiting; the old completion is dropped without
    // being called.
    cancelPendingActivation();
    if (m_settings.autoPasteAfterClick() && !m_trustChecker.isAccessibilityTrusted()) {
        // The explanation is shown once per coordinator. Later clicks get just the hint, and the
        // focus goes back at once so that the user can paste by hand.
        if (m_hasShownExplanationThisLaunch) {
            m_presentation.status(L10n::tr(L10nKey::autoPasteNeedsAccessibility));
            receipt(L10n::tr(L10nKey::autoPasteManualHintNeedsAccessibility), needsAccessibilitySeconds);
            if (beforeFocusReturn)
                beforeFocusReturn();
            if (isUsable(target))
                m_windows.requestActivation(target->window);
            else
                m_presentation.status(L10n::tr(L10nKey::autoPasteCopiedOnly));
            return false;
        }
        m_hasShownExplanationThisLaunch = true;
        std::weak_ptr<bool> alive = m_alive;
        m_presentation.explain(
            Explanation::singlePick, [this, alive, target, beforeFocusReturn](bool openSettings) {
                if (alive.expired())
                    return;
                if (beforeFocusReturn)
                    beforeFocusReturn();
                // Choosing the settings leaves the target alone, as activating it would take the
                // focus away from them.
                if (openSettings) {
                    if (m_presentation.openAccessibilitySettings)
                        m_presentation.openAccessibilitySettings();
                } else if (isUsable(target)) {
                    m_windows.requestActivation(target->window);
                } else {
                    m_presentation.status(L10n::tr(L10nKey::autoPasteCopiedOnly));
                }
            });
        return true;
    }
    if (beforeFocusReturn)
        beforeFocusReturn();
    activateAndComplete(target);
    return false;
}

// Makes the target active and reports how that went. The completion may run before this returns,
// as it does for an unusable target or one already active, so callers must have their state ready
// first.
void AutoPasteCoordinator::activate(
    const std::optional<FocusReturnTarget>& target, ActivationCompletion completion)
{
    cancelPendingActivation();
    if (!isUsable(target)) {
        completion(AutoPasteActivationResult::missingTarget);
        return;
    }
    if (m_windows.activeWindow() == target->window) {
        completion(AutoPasteActivationResult::activatedTarget);
        return;
    }
    const QUuid id = QUuid::createUuid();
    // Stored before the request, because the window change may be reported while the request is
    // still being made.
    m_pendingActivation = PendingActivation { id, target->window, std::move(completion) };
    if (!m_windows.requestActivation(target->window)) {
        completePendingActivation(AutoPasteActivationResult::activationFailed);
        return;
    }
    // A target that became active before the observer could see a change reports none later.
    if (m_pendingActivation && m_pendingActivation->id == id && m_windows.activeWindow() == target->window)
        completePendingActivation(AutoPasteActivationResult::activatedTarget);
}

void AutoPasteCoordinator::completePendingActivation(AutoPasteActivationResult result)
{
    if (!m_pendingActivation)
        return;
    // The completion is moved out and the slot emptied before the call, so it may start another
    // activation without that one being wiped afterwards.
    const ActivationCompletion completion = std::move(m_pendingActivation->completion);
    m_pendingActivation.reset();
    completion(result);
}

void AutoPasteCoordinator::cancelPendingActivation()
{
    m_pendingActivation.reset();
}

void AutoPasteCoordinator::activeWindowChanged(quint32 window)
{
    if (m_pendingActivation && m_pendingActivation->window == window)
        completePendingActivation(AutoPasteActivationResult::activatedTarget);
    // Focus moving to any other window stops a running sequence, so that the remaining entries do
    // not land in the wrong place. The counts tell how far it got.
    if (m_sequenceTarget != 0 && window != m_sequenceTarget && m_runner.isRunning())
        m_runner.finish(*m_runner.runID(),
            { AutoPasteSequenceFinish::Kind::interrupted, m_runner.pastedCount(), m_runner.total() });
}

void AutoPasteCoordinator::activateAndComplete(const std::optional<FocusReturnTarget>& target)
{
    std::weak_ptr<bool> alive = m_alive;
    // Zero stands for no target; activate() then reports a missing target and the pacing below is
    // not reached.
    const quint32 window = target ? target->window : 0;
    activate(target, [this, alive, window](AutoPasteActivationResult result) {
        if (alive.expired())
            return;
        if (result != AutoPasteActivationResult::activatedTarget) {
            report(m_executor.completeAfterActivation(result));
            return;
        }
        m_pacing.setTarget(window);
        // Being active is not enough to paste: the pacing decides when the window is ready, and a
        // window that does not get ready is treated like a failed activation.
        m_pacing.whenReadyToPaste([this, alive](bool ready) {
            if (alive.expired())
                return;
            report(m_executor.completeAfterActivation(ready ? AutoPasteActivationResult::activatedTarget
                                                            : AutoPasteActivationResult::activationFailed));
        });
    });
}

void AutoPasteCoordinator::report(const AutoPasteExecutionOutcome& outcome)
{
    if (outcome.decision.action == AutoPasteDecision::Action::postPasteKeystroke) {
        m_presentation.status(L10n::tr(L10nKey::autoPastePasted));
        return;
    }
    // Each reason for copying only gets a status and a longer receipt. A missing target and the
    // switched-off setting read the same, since in both the user simply pastes by hand.
    switch (outcome.decision.reason) {
    case AutoPasteCopyOnlyReason::disabled:
    case AutoPasteCopyOnlyReason::missingTarget:
        m_presentation.status(L10n::tr(L10nKey::autoPasteCopiedOnly));
        receipt(L10n::tr(L10nKey::autoPasteManualHint), copiedOnlySeconds);
        return;
    case AutoPasteCopyOnlyReason::accessibilityNotTrusted:
        m_presentation.status(L10n::tr(L10nKey::autoPasteNeedsAccessibility));
        receipt(L10n::tr(L10nKey::autoPasteManualHintNeedsAccessibility), needsAccessibilitySeconds);
        return;
    case AutoPasteCopyOnlyReason::activationFailed:
        m_presentation.status(L10n::tr(L10nKey::autoPasteFocusFailed));
        receipt(L10n::tr(L10nKey::autoPasteManualHintFocusFailed), focusFailedSeconds);
        return;
    }
}

// Starts pasting several entries one after another. True means that the activation was attempted,
// not that anything was pasted; the outcome arrives later as a status or receipt. On false nothing
// was activated, beforeFocusReturn was not called and the user has been told why.
bool AutoPasteCoordinator::pasteSequence(const ClipboardEntryList& entries,
    const std::optional<FocusReturnTarget>& target, const std::function<void()>& beforeFocusReturn,
    AutoPasteSequenceRunner::CopyBack copyBack)
{
    if (isSequenceInProgress()) {
        receipt(L10n::tr(L10nKey::clipboardSequenceAlreadyRunning), alreadyRunningSeconds);
        return false;
    }
    if (!m_settings.autoPasteAfterClick()) {
        receipt(L10n::tr(L10nKey::clipboardSequenceRequiresAutoPaste), sequenceEndedSeconds);
        return false;
    }
    if (!m_trustChecker.isAccessibilityTrusted()) {
        std::weak_ptr<bool> alive = m_alive;
        m_presentation.explain(Explanation::sequence, [this, alive](bool openSettings) {
            if (!alive.expired() && openSettings && m_presentation.openAccessibilitySettings)
                m_presentation.openAccessibilitySettings();
        });
        return false;
    }
    if (!isUsable(target)) {
        receipt(L10n::tr(L10nKey::clipboardSequenceFocusFailed), focusFailedSeconds);
        return false;
    }
    const QUuid sequenceID = QUuid::createUuid();
    // Set before activate(), whose completion may run at once and compares this id.
    m_pendingSequenceID = sequenceID;
    std::weak_ptr<bool> alive = m_alive;
    // Gives up when the target does not become active in time. The timer is not cancelled on
    // success; it finds the id cleared or replaced by a newer sequence's and does nothing.
    m_scheduler.schedule(activationWatchdogSeconds, [this, alive, sequenceID] {
        if (alive.expired() || m_pendingSequenceID != sequenceID)
            return;
        m_pendingSequenceID.reset();
        cancelPendingActivation();
        receipt(L10n::tr(L10nKey::clipboardSequenceFocusFailed), focusFailedSeconds);
    });
    if (beforeFocusReturn)
        beforeFocusReturn();
    const quint32 window = target->window;
    activate(target,
        [this, alive, sequenceID, entries, window, copyBack = std::move(copyBack)](
            AutoPasteActivationResult result) {
            if (!alive.expired())
                sequenceActivated(sequenceID, result, entries, window, copyBack);
        });
    return true;
}

void AutoPasteCoordinator::sequenceActivated(const QUuid& sequenceID, AutoPasteActivationResult result,
    const ClipboardEntryList& entries, quint32 window, const AutoPasteSequenceRunner::CopyBack& copyBack)
{
    // An id that no longer matches belongs to an attempt the watchdog has already ended, so its
    // late result is ignored.
    if (m_pendingSequenceID != sequenceID)
        return;
    m_pendingSequenceID.reset();
    // The window is checked again because it may have closed since the sequence was requested.
    if (result != AutoPasteActivationResult::activatedTarget || !m_windows.exists(window)) {
        receipt(L10n::tr(L10nKey::clipboardSequenceFocusFailed), focusFailedSeconds);
        return;
    }
    // Set before the runner starts, so that a focus change during the very first paste is already
    // noticed.
    m_sequenceTarget = window;
    m_pacing.setTarget(window);
    std::weak_ptr<bool> alive = m_alive;
    const bool started = m_runner.start(entries, copyBack, [this, alive](AutoPasteSequenceFinish finish) {
        if (!alive.expired())
            finishSequence(finish);
    });
    if (!started) {
        // A refused start calls for the target to be cleared here, as finishSequence() is what
        // otherwise does it.
        m_sequenceTarget = 0;
        receipt(L10n::tr(L10nKey::clipboardSequenceAlreadyRunning), alreadyRunningSeconds);
    }
}

void AutoPasteCoordinator::finishSequence(AutoPasteSequenceFinish finish)
{
    // Cleared first, so later window changes are no longer measured against a finished sequence.
    m_sequenceTarget = 0;
    switch (finish.kind) {
    case AutoPasteSequenceFinish::Kind::completed:
        // Full success shows a status alone; the two other endings add a receipt with the count,
        // for example 2 of 5, so the user knows what is left to paste.
        m_presentation.status(L10n::tr(L10nKey::clipboardSequencePastedFormat, finish.pasted, finish.total));
        return;
    case AutoPasteSequenceFinish::Kind::interrupted: {
        const QString text
            = L10n::tr(L10nKey::clipboardSequenceInterruptedFormat, finish.pasted, finish.total);
        m_presentation.status(text);
        receipt(text, sequenceEndedSeconds);
        return;
    }
    case AutoPasteSequenceFinish::Kind::failed: {
        const QString text = L10n::tr(L10nKey::clipboardSequenceFailedFormat, finish.pasted, finish.total);
        m_presentation.status(text);
        receipt(text, sequenceEndedSeconds);
        return;
    }
    }
}

} // namespace quorvel
