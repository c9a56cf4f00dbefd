/*
 * Follows one modifier from press to release, feeds its detector and reports a matched pair
 * through the callback. Each flag change passes the foreign sequence guard first. After that the
 * number of modifiers down decides: several spoil everything, one may begin a hold, and none
 * completes it. Spoiling also blocks further presses until a change arrives with no modifier down.
 */
#include "core/triggers/ModifierDoubleTapRecognizer.h"

#include "core/triggers/ModifierSideBits.h"

namespace quorvel {

ModifierDoubleTapRecognizer::ModifierDoubleTapRecognizer(
    ExcludedModifiers excludedModifiers, Callback onDoubleTap)
    : m_excludedModifiers(std::move(excludedModifiers))
    , m_onDoubleTap(std::move(onDoubleTap))
    , m_detectors { ModifierDoubleTapDetector(maxTapDuration, maxGap),
        ModifierDoubleTapDetector(maxTapDuration, maxGap), ModifierDoubleTapDetector(maxTapDuration, maxGap),
        ModifierDoubleTapDetector(maxTapDuration, maxGap) }
{
}

void ModifierDoubleTapRecognizer::flagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown,
    const PhysicalModifierEventPolicy::KeyStateProbe& keyStateIsDown)
{
    GlobalTriggerModifierSet pressed;
    int pressedCount = 0;
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
        if ((rawFlags & ModifierFlags::flag(modifier)) != 0) {
            pressed.insert(modifier);
            ++pressedCount;
        }
    }
    // Recorded before the guard can return early, because ownHotkeyFired relies on it after
    // suppressed changes too.
    m_modifierDown = pressedCount > 0;
    if (m_guard.shouldSuppress(rawFlags, pressedCount > 0, at)) {
        suppressForeignSequence(pressedCount > 0);
        return;
    }
    if (pressedCount > 1) {
        poisonAll();
        return;
    }
    if (pressedCount == 1) {
        const GlobalTriggerModifier modifier = pressed.members().constFirst();
        // The exclusions are asked for anew each time, so a changed setting applies without
        // rebuilding the recognizer.
        const GlobalTriggerModifierSet excluded
            = m_excludedModifiers ? m_excludedModifiers() : GlobalTriggerModifierSet {};
        if (excluded.contains(modifier)
            || !PhysicalModifierEventPolicy::isPhysicalPress(modifier, rawFlags, keyStateIsDown)) {
            poisonAll();
            return;
        }
        if (m_awaitingFullRelease)
            return;
        // One modifier can take over from another without a change that shows both or none. The
        // first one's hold must then not count as a tap.
        if (m_activeModifier && *m_activeModifier != modifier)
            detector(*m_activeModifier).otherActivity();
        // A further change with the same modifier down, for example in the Caps Lock bit, must not
        // restart the press time.
        if (m_activeModifier == modifier)
            return;
        m_activeModifier = modifier;
        detector(modifier).modifierDown(at, ModifierSideBits::side(modifier, rawFlags));
        if (!m_watchingHold) {
            // A key or button already down as the modifier goes down makes it part of a chord.
            if (otherInputDown) {
                poisonAll();
                return;
            }
            // From here until release otherKeyInput spoils the hold. Between taps this is false,
            // so typing leaves a waiting first tap alone.
            m_watchingHold = true;
        }
        return;
    }
    m_watchingHold = false;
    m_awaitingFullRelease = false;
    if (!m_activeModifier)
        return;
    const GlobalTriggerModifier modifier = *m_activeModifier;
    // The hold is closed before the callback runs, so a call back into this object finds no active
    // modifier.
    m_activeModifier.reset();
    // Presses at 0.0 and 0.3 s with releases at 0.1 and 0.4 s fire on the second release, as the
    // releases are 0.3 s apart.
    const std::optional<ModifierDoubleTapDetector::Fire> fire = detector(modifier).modifierUp(at);
    if (fire && fire->resolvedSide() && m_onDoubleTap)
        m_onDoubleTap(modifier, *fire->resolvedSide());
}

void ModifierDoubleTapRecognizer::otherKeyInput()
{
    if (m_watchingHold)
        poisonAll();
}

void ModifierDoubleTapRecognizer::poisonAll()
{
    forgetAll(true);
}

void ModifierDoubleTapRecognizer::suppressForeignSequence(bool hasRelevantModifiers)
{
    forgetAll(hasRelevantModifiers);
}

void ModifierDoubleTapRecognizer::forgetAll(bool awaitFullRelease)
{
    m_watchingHold = false;
    m_activeModifier.reset();
    m_awaitingFullRelease = awaitFullRelease;
    // Clears all four detectors, so a first tap waiting on another modifier is lost too.
    for (ModifierDoubleTapDetector& each : m_detectors)
        each.otherActivity();
}

} // namespace quorvel
