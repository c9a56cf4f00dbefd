/*
 * Decides for each flag change whether gestures are blocked. There is no timer, so a block runs
 * out on a later flag change.
 */
#include "core/triggers/ModifierGestureForeignSequenceGuard.h"

namespace quorvel {

bool ModifierGestureForeignSequenceGuard::shouldSuppress(
    ModifierFlagWord rawFlags, bool hasRelevantModifiers, double at)
{
    if ((rawFlags & foreignFlags) != 0) {
        m_suppressing = true;
        m_cleanReleaseAt.reset();
        return true;
    }
    if (!m_suppressing)
        return false;
    if (m_cleanReleaseAt) {
        if (at - *m_cleanReleaseAt >= m_settleInterval) {
            reset();
            return false;
        }
        // A new press voids the clean release: with 0.4 s to settle, releases at 1.0 and 1.3
        // around a press at 1.2 count from 1.3.
        if (hasRelevantModifiers)
            m_cleanReleaseAt.reset();
        return true;
    }
    if (!hasRelevantModifiers)
        m_cleanReleaseAt = at;
    return true;
}

} // namespace quorvel
