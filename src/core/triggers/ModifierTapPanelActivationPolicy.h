#pragma once

namespace quorvel {

// Holds a completed single tap back until a short window shows that no own hotkey came with
// it (the user meant a chord, not a tap).
class ModifierTapPanelActivationPolicy {
public:
    enum class Event { tapCandidateCompleted, ownHotkeyFired, resolutionWindowElapsed };
    enum class Effect { none, scheduleResolution, cancelResolution, openPanel };

    Effect handle(Event event);
    bool hasPendingTap() const { return m_hasPendingTap; }
    void clearPendingTap() { m_hasPendingTap = false; }

private:
    bool m_hasPendingTap = false;
};

} // namespace quorvel
