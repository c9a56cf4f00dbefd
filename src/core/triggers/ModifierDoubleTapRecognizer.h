#pragma once

#include "core/triggers/DoubleTapSide.h"
#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/ModifierDoubleTapDetector.h"
#include "core/triggers/ModifierFlags.h"
#include "core/triggers/ModifierGestureForeignSequenceGuard.h"
#include "core/triggers/PhysicalModifierEventPolicy.h"

#include <array>
#include <functional>
#include <optional>

namespace quorvel {

// Watches all four modifiers for a double tap of one key: two taps of the same side, each held
// at most `maxTapDuration`, releases at most `maxGap` apart, with no other modifier, pointer
// input or key held during either tap. Times are seconds on one monotonic clock. Main thread only.
class ModifierDoubleTapRecognizer {
public:
    static constexpr double maxTapDuration = 0.3;
    static constexpr double maxGap = 0.45;
    static constexpr double foreignSequenceSettleInterval = 0.4;

    using ExcludedModifiers = std::function<GlobalTriggerModifierSet()>;
    using Callback = std::function<void(GlobalTriggerModifier modifier, DoubleTapSide side)>;

    ModifierDoubleTapRecognizer(ExcludedModifiers excludedModifiers, Callback onDoubleTap);

    // `otherInputDown`: a key other than a modifier, or a mouse button, is down as the flags change.
    void flagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown,
        const PhysicalModifierEventPolicy::KeyStateProbe& keyStateIsDown = {});
    // A key other than a modifier went down or up: spoils the tap being held, not a waiting one.
    void otherKeyInput();
    // A mouse button or wheel: forgets everything.
    void pointerInput() { poisonAll(); }
    // Forgets every hold and waiting first tap; ignores presses until all modifiers are released.
    void poisonAll();
    // A chord of ours fired: its modifiers are no tap. The chord reaches us apart from the key
    // events and can come after its modifiers were let go; no later press is ignored then.
    void ownHotkeyFired() { forgetAll(m_modifierDown); }

private:
    ModifierDoubleTapDetector& detector(GlobalTriggerModifier modifier)
    {
        return m_detectors[static_cast<std::size_t>(modifier)];
    }
    void suppressForeignSequence(bool hasRelevantModifiers);
    void forgetAll(bool awaitFullRelease);

    ExcludedModifiers m_excludedModifiers;
    Callback m_onDoubleTap;
    std::array<ModifierDoubleTapDetector, 4> m_detectors;
    ModifierGestureForeignSequenceGuard m_guard { foreignSequenceSettleInterval };
    std::optional<GlobalTriggerModifier> m_activeModifier;
    bool m_awaitingFullRelease = false;
    bool m_watchingHold = false;
    bool m_modifierDown = false;
};

} // namespace quorvel
