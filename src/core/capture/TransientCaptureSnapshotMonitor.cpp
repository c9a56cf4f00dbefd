/*
 * Turns button, modifier and key events into display freezes that the cache keeps for a coming
 * capture. A button release leads, after a delay, to a candidate; holding the trigger modifier
 * alone arms that candidate or freezes anew, and the capture key then extends the armed set's life
 * until it is consumed. Delayed work sits in four token slots, and refilling a slot cancels what
 * it held. The holding, awaiting and committed flags decide which events may still arm or discard.
 * stop() resets all of this, and a shared alive flag silences callbacks that outlast the object.
 */
#include "core/capture/TransientCaptureSnapshotMonitor.h"

#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/TransientCaptureSnapshotCache.h"
#include "core/triggers/DirectModifierEntryPolicy.h"

namespace quorvel {

TransientCaptureSnapshotMonitor::TransientCaptureSnapshotMonitor(TransientCaptureSnapshotCache& cache,
    std::shared_ptr<TransientCaptureInput> input, std::shared_ptr<DelayedWorkScheduling> scheduler,
    Collaborators collaborators, double captureDelay, double candidateLifetime)
    : m_cache(cache)
    , m_input(std::move(input))
    , m_scheduler(std::move(scheduler))
    , m_collaborators(std::move(collaborators))
    , m_captureDelay(captureDelay)
    , m_candidateLifetime(candidateLifetime)
    , m_alive(std::make_shared<bool>(true))
{
}

TransientCaptureSnapshotMonitor::~TransientCaptureSnapshotMonitor()
{
    stop();
}

void TransientCaptureSnapshotMonitor::start()
{
    if (m_started)
        return;
    // The input is shared and may outlive this monitor, so each handler checks the weak flag
    // before it touches `this`.
    const std::weak_ptr<bool> alive = m_alive;
    TransientCaptureInput::Handlers handlers;
    handlers.buttonReleased = [this, alive] {
        if (alive.lock())
            scheduleCandidateCapture();
    };
    handlers.flagsChanged = [this, alive](ModifierFlagWord flags) {
        if (alive.lock())
            handleFlagsChanged(flags);
    };
    handlers.keyPressed = [this, alive](quint32 keyCode) {
        if (alive.lock())
            handleKeyPressed(keyCode);
    };
    m_started = m_input->start(std::move(handlers));
}

void TransientCaptureSnapshotMonitor::stop()
{
    if (m_started)
        m_input->stop();
    m_started = false;
    cancel(m_pendingCapture);
    cancel(m_candidateExpiry);
    cancel(m_pendingReleaseDiscard);
    cancel(m_committedCaptureExpiry);
    m_triggerModifierHolding = false;
    m_activeTriggerEntryFlags.reset();
    m_awaitingFullModifierRelease = false;
    m_captureHotkeyCommitted = false;
    m_menuHoldsKeyboard = false;
    // Armed and candidate sets go too, so a later start() cannot hand out a freeze from before the
    // stop.
    m_cache.clearAll();
}

void TransientCaptureSnapshotMonitor::scheduleCandidateCapture()
{
    // Each release restarts the delay, so with the default of 0.04 s two releases 0.02 s apart
    // give one freeze, 0.04 s after the second.
    replace(m_pendingCapture, m_captureDelay, [this] {
        m_pendingCapture = 0;
        captureCandidateIfTransientWindowIsVisible();
    });
}

void TransientCaptureSnapshotMonitor::captureCandidateIfTransientWindowIsVisible()
{
    const QSet<quint32> ids = m_input->currentTransientWindowIDs();
    // No transient window means the menu is gone, so an armed set is dropped along with the
    // candidate.
    if (ids.isEmpty()) {
        cancel(m_candidateExpiry);
        m_cache.clearAll();
        return;
    }
    m_cache.clearCandidate();
    const std::optional<CaptureDisplaySnapshotSet> set = freeze();
    if (!set) {
        cancel(m_candidateExpiry);
        m_cache.clearAll();
        return;
    }
    // The members are evaluated left to right, so the creation time is read after the freeze and
    // the window listing, and the age counts from there.
    m_cache.setCandidate({ *set, ids, m_collaborators.enumerateWindowCandidates(), m_cache.now() });
    log(QStringLiteral("candidate frozen after a click, transientWindows=") + QString::number(ids.size()));
    scheduleCandidateExpiry();
}

void TransientCaptureSnapshotMonitor::scheduleCandidateExpiry()
{
    // Expiry clears an armed set as well, which is why beginHolding() cancels this timer once the
    // candidate has been armed.
    replace(m_candidateExpiry, m_candidateLifetime, [this] {
        m_candidateExpiry = 0;
        m_cache.clearAll();
    });
}

void TransientCaptureSnapshotMonitor::handleFlagsChanged(ModifierFlagWord rawFlags)
{
    // Bits outside the trigger modifiers are masked off, so they neither break a hold nor keep the
    // flags from reaching zero.
    const ModifierFlagWord flags = rawFlags & ModifierFlags::triggerModifiers;
    log(QStringLiteral("flagsChanged flags=") + QString::number(flags));
    const GlobalTriggerModifierSet expected = m_collaborators.expectedModifiers();
    const std::optional<ModifierFlagWord> entry
        = expected.isEmpty() ? std::nullopt : DirectModifierEntryPolicy::matchingEntryFlags(flags, expected);
    if (flags == 0) {
        m_triggerModifierHolding = false;
        m_activeTriggerEntryFlags.reset();
        m_awaitingFullModifierRelease = false;
        m_menuHoldsKeyboard = false;
        // Once the capture key has committed the set, letting go of the modifier must not discard
        // it; the commit's own timer does that.
        if (!m_captureHotkeyCommitted)
            scheduleReleaseDiscard();
        return;
    }
    if (expected.isEmpty()) {
        discardArmedSnapshot();
        return;
    }
    if (!m_triggerModifierHolding) {
        if (m_awaitingFullModifierRelease) {
            // Back to the trigger modifier alone after a changed chord: nothing arms, but its
            // keys still run direct keys, which only the raw events bring while a menu holds the
            // keyboard.
            m_menuHoldsKeyboard = entry && menuHoldsKeyboard(m_input->currentTransientWindowIDs());
            return;
        }
        if (entry)
            beginHolding(*entry);
        return;
    }
    // A repeated event with unchanged flags leaves the hold as it is.
    if (m_activeTriggerEntryFlags == flags)
        return;
    m_triggerModifierHolding = false;
    m_activeTriggerEntryFlags.reset();
    // Adding a second modifier ends the hold for good: releasing just that one brings the entry
    // flags back, yet nothing arms again until the flags have been zero once.
    m_awaitingFullModifierRelease = true;
    m_menuHoldsKeyboard = false;
    discardArmedSnapshot();
}

void TransientCaptureSnapshotMonitor::beginHolding(ModifierFlagWord entryFlags)
{
    // Timers left from an earlier press would otherwise clear the set that is about to be armed.
    cancel(m_pendingReleaseDiscard);
    cancel(m_committedCaptureExpiry);
    m_captureHotkeyCommitted = false;
    m_triggerModifierHolding = true;
    m_activeTriggerEntryFlags = entryFlags;
    // The freeze waiting after a click is dropped, since this press arms or freezes on its own.
    cancel(m_pendingCapture);
    const QSet<quint32> ids = m_input->currentTransientWindowIDs();
    m_menuHoldsKeyboard = menuHoldsKeyboard(ids);
    if (m_menuHoldsKeyboard)
        log(QStringLiteral("a menu holds the keyboard: keys come from the raw events"));
    if (m_cache.arm(ids)) {
        log(QStringLiteral("arm OK from cached candidate, transientWindows=") + QString::number(ids.size()));
        cancel(m_candidateExpiry);
    } else if (!ids.isEmpty()) {
        log(QStringLiteral("arm MISS -> live captureAndArm, transientWindows=")
            + QString::number(ids.size()));
        // Menus are open but no cached candidate was young enough or shared a window with them, so
        // the displays are frozen now, while the modifier is held.
        captureAndArmCurrentTransientWindows(ids);
    } else {
        log(QStringLiteral("arm SKIP: no transient windows visible"));
    }
}

bool TransientCaptureSnapshotMonitor::menuHoldsKeyboard(const QSet<quint32>& frontmostMenus) const
{
    // The windows are asked first: a keyboard nobody holds is briefly taken to find that out.
    const bool menuOpen = !frontmostMenus.isEmpty()
        || (m_collaborators.ownMenuOpen && m_collaborators.ownMenuOpen()) || m_input->otherMenuOpen();
    return menuOpen && m_input->keyboardGrabbedElsewhere();
}

void TransientCaptureSnapshotMonitor::handleKeyPressed(quint32 keyCode)
{
    // Set only while one trigger modifier is down alone.
    if (m_menuHoldsKeyboard && m_collaborators.keyWhileMenuHoldsKeyboard)
        m_collaborators.keyWhileMenuHoldsKeyboard(keyCode);
}

void TransientCaptureSnapshotMonitor::captureAndArmCurrentTransientWindows(const QSet<quint32>& ids)
{
    cancel(m_candidateExpiry);
    m_cache.clearCandidate();
    const std::optional<CaptureDisplaySnapshotSet> set = freeze();
    if (!set) {
        m_cache.clearAll();
        return;
    }
    // The candidate carries the very ids it is armed with, and the caller passes a non-empty set,
    // so the window check succeeds and just the age check can still refuse.
    m_cache.setCandidate({ *set, ids, m_collaborators.enumerateWindowCandidates(), m_cache.now() });
    (void)m_cache.arm(ids);
}

std::optional<CaptureDisplaySnapshotSet> TransientCaptureSnapshotMonitor::freeze()
{
    // A failed freeze becomes an empty result, so the exception does not escape into the input's
    // or the scheduler's callback.
    try {
        return m_collaborators.captureSnapshots();
    } catch (...) {
        return std::nullopt;
    }
}

void TransientCaptureSnapshotMonitor::scheduleReleaseDiscard()
{
    // The grace period of 0.12 s lets a capture key that is reported just after the modifier's
    // release still commit the set.
    replace(m_pendingReleaseDiscard, releaseDiscardDelay, [this] {
        if (m_captureHotkeyCommitted)
            return;
        m_pendingReleaseDiscard = 0;
        m_cache.clearArmed();
    });
}

void TransientCaptureSnapshotMonitor::preserveArmedSnapshotForCaptureHotkey()
{
    cancel(m_pendingReleaseDiscard);
    m_captureHotkeyCommitted = true;
    // The consume window starts again from the key press, while the freeze time stays as it was,
    // so a display change since the freeze still rules the set out.
    m_cache.restartArmedAge();
    // A commit that no capture follows ends by itself after 1.05 s and takes the armed set with
    // it.
    replace(m_committedCaptureExpiry, committedCaptureLifetime, [this] {
        m_committedCaptureExpiry = 0;
        m_captureHotkeyCommitted = false;
        m_cache.clearArmed();
    });
}

void TransientCaptureSnapshotMonitor::discardArmedSnapshot()
{
    cancel(m_pendingReleaseDiscard);
    cancel(m_committedCaptureExpiry);
    m_captureHotkeyCommitted = false;
    m_cache.clearArmed();
}

std::optional<ArmedTransientCapture> TransientCaptureSnapshotMonitor::consumeArmedSnapshot()
{
    std::optional<ArmedTransientCapture> armed = m_cache.consumeArmedSnapshot();
    // The set has left the cache by now, whether or not it was still valid, so the timers guarding
    // it have nothing more to do.
    cancel(m_pendingReleaseDiscard);
    cancel(m_committedCaptureExpiry);
    m_captureHotkeyCommitted = false;
    log(QStringLiteral("consumeArmedSnapshot requested"));
    return armed;
}

// Puts new work in a slot after cancelling the old, so at most one item per slot is pending. The
// work is wrapped in an alive check because the shared scheduler may run it after this object is
// gone.
void TransientCaptureSnapshotMonitor::replace(
    DelayedWorkScheduling::Token& slot, double seconds, std::function<void()> work)
{
    cancel(slot);
    const std::weak_ptr<bool> alive = m_alive;
    slot = m_scheduler->schedule(seconds, [alive, work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

void TransientCaptureSnapshotMonitor::cancel(DelayedWorkScheduling::Token& slot)
{
    // Zero marks an empty slot, which makes cancelling twice harmless; work that runs resets its
    // own slot for the same reason.
    if (slot != 0)
        m_scheduler->cancel(slot);
    slot = 0;
}

void TransientCaptureSnapshotMonitor::log(const QString& line) const
{
    CaptureDiagnostics& diagnostics
        = m_collaborators.diagnostics ? *m_collaborators.diagnostics : CaptureDiagnostics::shared();
    diagnostics.log([&line] { return line; });
}

} // namespace quorvel
