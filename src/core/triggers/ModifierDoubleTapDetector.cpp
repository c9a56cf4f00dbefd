/*
 * Completes a tap on release and pairs it with the waiting one, if there is one. The tap detector
 * holds the current press, while the members here remember the earlier tap's side and release
 * time.
 */
#include "core/triggers/ModifierDoubleTapDetector.h"

namespace quorvel {

std::optional<ModifierDoubleTapDetector::Fire> ModifierDoubleTapDetector::modifierUp(double at)
{
    const std::optional<double> pressedAt = m_tap.holdStartedAt();
    const bool poisoned = m_tap.isPoisoned();
    // Every release ends the hold, valid or not, so its press time and poison mark are read
    // beforehand.
    m_tap.clear();
    // A release without its press, a poisoned hold or a long hold leaves the waiting tap as it is.
    if (!pressedAt || poisoned
        || at - *pressedAt > m_tap.maxTapDuration() + ModifierTapDetector::limitTolerance)
        return std::nullopt;

    if (m_lastTapCompletedAt
        && at - *m_lastTapCompletedAt <= m_maxGap + ModifierTapDetector::limitTolerance) {
        // Both taps are used up even if their sides differ. After left then right, a third tap
        // starts a new pair.
        const Fire pair { m_previousTapSide, m_currentDownSide };
        m_lastTapCompletedAt.reset();
        m_previousTapSide.reset();
        m_currentDownSide.reset();
        if (pair.firstSide && pair.firstSide == pair.secondSide)
            return pair;
        return std::nullopt;
    }
    m_lastTapCompletedAt = at;
    m_previousTapSide = m_currentDownSide;
    m_currentDownSide.reset();
    return std::nullopt;
}

void ModifierDoubleTapDetector::otherActivity()
{
    m_lastTapCompletedAt.reset();
    m_currentDownSide.reset();
    m_previousTapSide.reset();
    m_tap.otherActivity();
}

} // namespace quorvel
