#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/ModifierFlags.h"
#include "core/triggers/ModifierGestureForeignSequenceGuard.h"
#include "core/triggers/ModifierTapDetector.h"
#include "core/triggers/ModifierTapPanelActivationPolicy.h"
#include "core/triggers/PhysicalModifierEventPolicy.h"

#include <functional>
#include <optional>

namespace quorvel {

// Turns a short press and release of one selected trigger modifier, alone, into a tap. The
// platform feeds it flag changes and every other key or pointer input; a completed tap is held
// back for `resolutionDelay` so that an own hotkey fired with the modifier cancels it. Times
// are seconds on one monotonic clock. Main thread only.
class ModifierTapRecognizer {
public:
    static constexpr double resolutionDelay = 0.05;
    static constexpr double ownHotkeySuppressWindow = 0.4;
    static constexpr double foreignSequenceSettleInterval = 0.4;

    struct Hooks {
        // Call resolutionWindowElapsed() after `resolutionDelay`, replacing a pending call.
        std::function<void()> scheduleResolution;
        // Drop the pending call, if any.
        std::function<void()> cancelResolution;
        std::function<void()> onTap;
    };

    ModifierTapRecognizer(GlobalTriggerModifierSet selectedModifiers, double maxTapDuration, Hooks hooks);

    // `otherInputDown`: a key other than a modifier, or a mouse button, is down as the flags change.
    void flagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown,
        const PhysicalModifierEventPolicy::KeyStateProbe& keyStateIsDown = {});
    // A key other than a modifier went down or up, a mouse button was pressed, or a wheel turned.
    void otherInput();
    void noteOwnHotkeyFired(double now);
    void resolutionWindowElapsed();
    // Forgets any hold and pending tap.
    void reset();

    bool isHolding() const { return m_holding; }

private:
    void apply(ModifierTapPanelActivationPolicy::Effect effect);
    void suppressForeignSequence();

    ModifierTapDetector m_detector;
    GlobalTriggerModifierSet m_selectedModifiers;
    ModifierGestureForeignSequenceGuard m_guard { foreignSequenceSettleInterval };
    std::optional<ModifierFlagWord> m_activeEntryFlags;
    Hooks m_hooks;
    bool m_holding = false;
    bool m_sawOtherInput = false;
    ModifierTapPanelActivationPolicy m_policy;
    double m_suppressedUntil = 0;
};

} // namespace quorvel
