/*
 * Judges a release by the stored press and then forgets both, whatever the verdict.
 */
#include "core/triggers/ModifierTapDetector.h"

namespace quorvel {

bool ModifierTapDetector::modifierUp(double at)
{
    const bool isTap
        = m_holdStartedAt && !m_poisoned && at - *m_holdStartedAt <= m_maxTapDuration + limitTolerance;
    clear();
    return isTap;
}

} // namespace quorvel
