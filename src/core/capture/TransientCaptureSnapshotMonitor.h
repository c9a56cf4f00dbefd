#pragma once

#include "core/capture/ArmedTransientCapture.h"
#include "core/capture/TransientCaptureInput.h"
#include "core/foundation/DelayedWorkScheduling.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class CaptureDiagnostics;
class TransientCaptureSnapshotCache;

// Freezes the displays while a menu or pop-up of the frontmost application is open, so that a
// capture started from a direct key shows it: shortly after every button release a short-lived
// candidate is frozen when transient windows show; pressing one trigger modifier alone arms it
// (or freezes at once when it does not match); the capture key commits the armed set past the
// modifier's release; the capture consumes it. An open menu holds the keyboard, so the global
// keys cannot fire: while any menu does (the frontmost application's, another one's, the window
// manager's or this application's own), a key pressed with the trigger modifier is reported
// through `keyWhileMenuHoldsKeyboard` for the shell to run as that direct key. Only the frontmost
// application's menus are frozen early. Main thread.
class TransientCaptureSnapshotMonitor {
public:
    struct Collaborators {
        std::function<GlobalTriggerModifierSet()> expectedModifiers;
        // Throws when the displays cannot be frozen.
        std::function<CaptureDisplaySnapshotSet()> captureSnapshots;
        std::function<QList<CaptureOverlayWindowCandidate>()> enumerateWindowCandidates;
        std::function<void(quint32 keyCode)> keyWhileMenuHoldsKeyboard;
        // Whether a menu of this application is open; none when absent.
        std::function<bool()> ownMenuOpen;
        CaptureDiagnostics* diagnostics = nullptr; // the process's log when absent
    };

    static constexpr double defaultCaptureDelay = 0.04;
    static constexpr double defaultCandidateLifetime = 2.0;
    static constexpr double releaseDiscardDelay = 0.12;
    static constexpr double committedCaptureLifetime = 1.05;

    TransientCaptureSnapshotMonitor(TransientCaptureSnapshotCache& cache,
        std::shared_ptr<TransientCaptureInput> input, std::shared_ptr<DelayedWorkScheduling> scheduler,
        Collaborators collaborators, double captureDelay = defaultCaptureDelay,
        double candidateLifetime = defaultCandidateLifetime);
    ~TransientCaptureSnapshotMonitor();
    TransientCaptureSnapshotMonitor(const TransientCaptureSnapshotMonitor&) = delete;
    TransientCaptureSnapshotMonitor& operator=(const TransientCaptureSnapshotMonitor&) = delete;

    bool isStarted() const { return m_started; }
    void start();
    void stop();

    void preserveArmedSnapshotForCaptureHotkey();
    void discardArmedSnapshot();
    std::optional<ArmedTransientCapture> consumeArmedSnapshot();

    // The input's events; public so that tests can feed them.
    void scheduleCandidateCapture();
    void handleFlagsChanged(ModifierFlagWord flags);
    void handleKeyPressed(quint32 keyCode);

private:
    void captureCandidateIfTransientWindowIsVisible();
    void scheduleCandidateExpiry();
    void scheduleReleaseDiscard();
    void captureAndArmCurrentTransientWindows(const QSet<quint32>& ids);
    std::optional<CaptureDisplaySnapshotSet> freeze();
    void beginHolding(ModifierFlagWord entryFlags);
    // Whether a menu holds the keyboard, with `frontmostMenus` the frontmost application's.
    bool menuHoldsKeyboard(const QSet<quint32>& frontmostMenus) const;
    void replace(DelayedWorkScheduling::Token& slot, double seconds, std::function<void()> work);
    void cancel(DelayedWorkScheduling::Token& slot);
    void log(const QString& line) const;

    TransientCaptureSnapshotCache& m_cache;
    std::shared_ptr<TransientCaptureInput> m_input;
    std::shared_ptr<DelayedWorkScheduling> m_scheduler;
    Collaborators m_collaborators;
    const double m_captureDelay;
    const double m_candidateLifetime;
    std::shared_ptr<bool> m_alive; // work items hold it weakly
    bool m_started = false;
    DelayedWorkScheduling::Token m_pendingCapture = 0;
    DelayedWorkScheduling::Token m_candidateExpiry = 0;
    DelayedWorkScheduling::Token m_pendingReleaseDiscard = 0;
    DelayedWorkScheduling::Token m_committedCaptureExpiry = 0;
    bool m_triggerModifierHolding = false;
    std::optional<ModifierFlagWord> m_activeTriggerEntryFlags;
    bool m_awaitingFullModifierRelease = false;
    bool m_captureHotkeyCommitted = false;
    bool m_menuHoldsKeyboard = false; // seen when a trigger modifier came to be held alone
};

} // namespace quorvel
