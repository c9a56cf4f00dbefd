/*
 * Keeps one flag for a waiting tap: a completed tap sets it, and an own hotkey or the elapsed
 * window consumes it.
 */
#include "core/triggers/ModifierTapPanelActivationPolicy.h"

namespace quorvel {

ModifierTapPanelActivationPolicy::Effect ModifierTapPanelActivationPolicy::handle(Event event)
{
    const bool hadPendingTap = m_hasPendingTap;
    switch (event) {
    case Event::tapCandidateCompleted:
        m_hasPendingTap = true;
        return Effect::scheduleResolution;
    case Event::ownHotkeyFired:
        m_hasPendingTap = false;
        return hadPendingTap ? Effect::cancelResolution : Effect::none;
    // If a hotkey cleared the tap first, a window that still elapses gives none.
    case Event::resolutionWindowElapsed:
        m_hasPendingTap = false;
        return hadPendingTap ? Effect::openPanel : Effect::none;
    }
    return Effect::none;
}

} // namespace quorvel
