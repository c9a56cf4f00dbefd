#pragma once

#include "core/clipboard/AutoPasteDecision.h"
#include "core/clipboard/AutoPasteExecutor.h"
#include "core/clipboard/AutoPasteKeystrokePacing.h"
#include "core/clipboard/AutoPasteSequenceRunner.h"
#include "core/windows/FocusReturnTarget.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AutoPasteAccessibilityTrustChecking;
class AutoPasteKeyPosting;
class AutoPasteTargetWindows;
class SettingsModel;

// Finishes a pick from the clipboard history once the entry is on the clipboard: gives the
// focus back to the window the history was opened over and, when auto-paste is on and
// keystrokes can be sent, pastes into it; also runs ordered paste sequences of several entries.
// Every outcome is told through a status line and a floating receipt.
//
// The target is decided by its window id; its process id (which a client sets itself) only tells
// that it is not this process. Its activation is seen as the active window becoming that id; a
// paste keystroke goes out only while it is active (checked right before each one), and a
// sequence ends as interrupted when the active window moves away. Main thread.
class AutoPasteCoordinator {
public:
    enum class Explanation { singlePick, sequence };
    struct Presentation {
        std::function<void(const QString& text)> status;
        std::function<void(const QString& text, double durationSeconds)> receipt;
        // Puts up the alert that keystrokes cannot be sent; `answered(true)` when the user chose
        // to open the settings.
        std::function<void(Explanation explanation, std::function<void(bool openSettings)> answered)> explain;
        std::function<void()> openAccessibilitySettings;
    };
    struct Services {
        const SettingsModel& settings;
        const AutoPasteAccessibilityTrustChecking& trustChecker;
        AutoPasteKeyPosting& keyPoster;
        AutoPasteTargetWindows& windows;
        AutoPasteSequenceScheduler scheduler;
        qint64 ownProcessId = 0;
    };

    static constexpr double activationWatchdogSeconds = 3.0;

    AutoPasteCoordinator(Services services, Presentation presentation);
    ~AutoPasteCoordinator();
    AutoPasteCoordinator(const AutoPasteCoordinator&) = delete;
    AutoPasteCoordinator& operator=(const AutoPasteCoordinator&) = delete;

    // After one entry (or one combined write) reached the clipboard. True when it stopped before
    // handing the focus back (a sequence runs, or the explanation alert went up).
    bool handleClickAfterCopy(
        const std::optional<FocusReturnTarget>& target, const std::function<void()>& beforeFocusReturn);
    // Starts an ordered paste or says why not; true when it started activating the target.
    bool pasteSequence(const ClipboardEntryList& entries, const std::optional<FocusReturnTarget>& target,
        const std::function<void()>& beforeFocusReturn, AutoPasteSequenceRunner::CopyBack copyBack);
    bool isSequenceInProgress() const { return m_pendingSequenceID.has_value() || m_runner.isRunning(); }

private:
    using ActivationCompletion = std::function<void(AutoPasteActivationResult)>;
    struct PendingActivation {
        QUuid id;
        quint32 window = 0;
        ActivationCompletion completion;
    };

    bool isUsable(const std::optional<FocusReturnTarget>& target) const;
    void activate(const std::optional<FocusReturnTarget>& target, ActivationCompletion completion);
    void activateAndComplete(const std::optional<FocusReturnTarget>& target);
    void completePendingActivation(AutoPasteActivationResult result);
    void cancelPendingActivation();
    void activeWindowChanged(quint32 window);
    void sequenceActivated(const QUuid& sequenceID, AutoPasteActivationResult result,
        const ClipboardEntryList& entries, quint32 window, const AutoPasteSequenceRunner::CopyBack& copyBack);
    void finishSequence(AutoPasteSequenceFinish finish);
    void report(const AutoPasteExecutionOutcome& outcome);
    void receipt(const QString& text, double durationSeconds) const;

    const SettingsModel& m_settings;
    const AutoPasteAccessibilityTrustChecking& m_trustChecker;
    AutoPasteTargetWindows& m_windows;
    AutoPasteSequenceScheduler m_scheduler;
    qint64 m_ownProcessId;
    Presentation m_presentation;
    AutoPasteKeystrokePacing m_pacing;
    AutoPasteExecutor m_executor;
    AutoPasteSequenceRunner m_runner;
    bool m_hasShownExplanationThisLaunch = false;
    std::optional<PendingActivation> m_pendingActivation;
    std::optional<QUuid> m_pendingSequenceID;
    // The running sequence's target: another window becoming active interrupts it.
    quint32 m_sequenceTarget = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quorvel
