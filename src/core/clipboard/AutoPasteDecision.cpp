/*
 * Turns the setting, the trust and the activation result into one decision through checks in a
 * fixed order, keeping no state.
 */
#include "core/clipboard/AutoPasteDecision.h"

namespace quorvel::AutoPasteDecisionMatrix {

AutoPasteDecision decide(
    bool isEnabled, bool isAccessibilityTrusted, AutoPasteActivationResult activationResult)
{
    if (!isEnabled)
        return AutoPasteDecision::copyOnly(AutoPasteCopyOnlyReason::disabled);
    if (!isAccessibilityTrusted)
        return AutoPasteDecision::copyOnly(AutoPasteCopyOnlyReason::accessibilityNotTrusted);
    switch (activationResult) {
    case AutoPasteActivationResult::activatedTarget:
        return AutoPasteDecision::postPasteKeystroke();
    case AutoPasteActivationResult::activationFailed:
        return AutoPasteDecision::copyOnly(AutoPasteCopyOnlyReason::activationFailed);
    case AutoPasteActivationResult::missingTarget:
        return AutoPasteDecision::copyOnly(AutoPasteCopyOnlyReason::missingTarget);
    }
    // Reached only by a value outside the enumerators, since each case returns; it falls back to
    // copying, so no keystroke goes out.
    return AutoPasteDecision::copyOnly(AutoPasteCopyOnlyReason::missingTarget);
}

} // namespace quorvel::AutoPasteDecisionMatrix
