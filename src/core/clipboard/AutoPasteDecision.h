#pragma once

namespace quorvel {

// How re-activating the application the user came from went.
enum class AutoPasteActivationResult { activatedTarget, activationFailed, missingTarget };

// Why a picked entry was only copied.
enum class AutoPasteCopyOnlyReason { disabled, accessibilityNotTrusted, activationFailed, missingTarget };

// Leave the entry on the clipboard, or send the paste keystroke.
struct AutoPasteDecision {
    enum class Action { copyOnly, postPasteKeystroke };
    Action action = Action::copyOnly;
    AutoPasteCopyOnlyReason reason = AutoPasteCopyOnlyReason::disabled; // meaningful for copyOnly

    static AutoPasteDecision copyOnly(AutoPasteCopyOnlyReason reason) { return { Action::copyOnly, reason }; }
    static AutoPasteDecision postPasteKeystroke() { return { Action::postPasteKeystroke, {} }; }

    bool operator==(const AutoPasteDecision& other) const
    {
        return action == other.action && (action == Action::postPasteKeystroke || reason == other.reason);
    }
};

struct AutoPasteExecutionOutcome {
    AutoPasteDecision decision;
    bool operator==(const AutoPasteExecutionOutcome&) const = default;
};

namespace AutoPasteDecisionMatrix {
// Auto-paste off wins over everything, then a missing trust; only then does the activation
// decide.
AutoPasteDecision decide(
    bool isEnabled, bool isAccessibilityTrusted, AutoPasteActivationResult activationResult);
} // namespace AutoPasteDecisionMatrix

} // namespace quorvel
