/*
 * Follows one hold at a time through the flag changes. Each change passes the foreign-sequence
 * guard first, then goes to the hold in progress, and only without one can it start a new hold.
 * The detector judges the release, the policy decides what becomes of the tap, and apply() turns
 * that decision into hook calls. Hotkeys and other input arrive by separate calls and spoil the
 * current hold.
 */
#include "core/triggers/ModifierTapRecognizer.h"

#include "core/triggers/DirectModifierEntryPolicy.h"

namespace quorvel {
namespace {

std::optional<GlobalTriggerModifier> modifierOfFlag(ModifierFlagWord flag)
{
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
        if (ModifierFlags::flag(modifier) == flag)
            return modifier;
    }
    return std::nullopt;
}

} // namespace

ModifierTapRecognizer::ModifierTapRecognizer(
    GlobalTriggerModifierSet selectedModifiers, double maxTapDuration, Hooks hooks)
    : m_detector(maxTapDuration)
    , m_selectedModifiers(selectedModifiers)
    , m_hooks(std::move(hooks))
{
}

void ModifierTapRecognizer::flagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown,
    const PhysicalModifierEventPolicy::KeyStateProbe& keyStateIsDown)
{
    const ModifierFlagWord relevant = rawFlags & ModifierFlags::triggerModifiers;
    if (m_guard.shouldSuppress(rawFlags, relevant != 0, at)) {
        suppressForeignSequence();
        return;
    }
    if (m_holding) {
        if (!m_activeEntryFlags) {
            m_holding = false;
            return;
        }
        // A second modifier spoils the hold but does not end it: control down, shift down, shift
        // up, control up is one hold and no tap.
        if ((relevant & ~*m_activeEntryFlags) != 0)
            m_detector.otherActivity();
        if ((relevant & *m_activeEntryFlags) != 0)
            return;
        m_holding = false;
        m_activeEntryFlags.reset();
        // Must come before modifierUp(), which reads the poison and then clears it. A hotkey noted
        // at 10.0 sets the limit to 10.4, so a release at 10.3 is no tap.
        if (m_sawOtherInput || at < m_suppressedUntil)
            m_detector.otherActivity();
        if (m_detector.modifierUp(at))
            apply(m_policy.handle(ModifierTapPanelActivationPolicy::Event::tapCandidateCompleted));
        return;
    }
    const std::optional<ModifierFlagWord> entry
        = DirectModifierEntryPolicy::matchingEntryFlags(relevant, m_selectedModifiers);
    if (!entry)
        return;
    const std::optional<GlobalTriggerModifier> modifier = modifierOfFlag(*entry);
    // An entry that is not exactly one modifier's flag ends here too, so an active hold has a
    // single entry flag.
    if (!modifier || !PhysicalModifierEventPolicy::isPhysicalPress(*modifier, rawFlags, keyStateIsDown)) {
        suppressForeignSequence();
        return;
    }
    m_holding = true;
    m_activeEntryFlags = entry;
    // Input already down at the press counts like input during the hold.
    m_sawOtherInput = otherInputDown;
    m_detector.modifierDown(at);
}

void ModifierTapRecognizer::otherInput()
{
    if (m_holding)
        m_sawOtherInput = true;
}

void ModifierTapRecognizer::noteOwnHotkeyFired(double now)
{
    // Set without a hold as well, so a modifier pressed and released soon after the hotkey is no
    // tap either.
    m_suppressedUntil = now + ownHotkeySuppressWindow;
    if (m_holding)
        m_detector.otherActivity();
    apply(m_policy.handle(ModifierTapPanelActivationPolicy::Event::ownHotkeyFired));
}

void ModifierTapRecognizer::resolutionWindowElapsed()
{
    apply(m_policy.handle(ModifierTapPanelActivationPolicy::Event::resolutionWindowElapsed));
}

void ModifierTapRecognizer::reset()
{
    // Called even when no tap is pending. The hotkey suppression time is kept, so it outlasts a
    // reset.
    if (m_hooks.cancelResolution)
        m_hooks.cancelResolution();
    m_policy.clearPendingTap();
    m_guard.reset();
    m_detector.clear();
    m_holding = false;
    m_activeEntryFlags.reset();
}

void ModifierTapRecognizer::apply(ModifierTapPanelActivationPolicy::Effect effect)
{
    using Effect = ModifierTapPanelActivationPolicy::Effect;
    switch (effect) {
    case Effect::none:
        break;
    case Effect::scheduleResolution:
        if (m_hooks.scheduleResolution)
            m_hooks.scheduleResolution();
        break;
    case Effect::cancelResolution:
        if (m_hooks.cancelResolution)
            m_hooks.cancelResolution();
        break;
    case Effect::openPanel:
        if (m_hooks.onTap)
            m_hooks.onTap();
        break;
    }
}

// Drops the hold and any waiting tap, so the release that follows finds no hold to judge.
void ModifierTapRecognizer::suppressForeignSequence()
{
    if (m_holding)
        m_detector.otherActivity();
    m_holding = false;
    m_activeEntryFlags.reset();
    if (m_hooks.cancelResolution)
        m_hooks.cancelResolution();
    m_policy.clearPendingTap();
}

} // namespace quorvel
