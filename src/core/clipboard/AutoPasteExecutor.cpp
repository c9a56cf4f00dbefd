/*
 * Finishes a pick after the activation: reads the setting and the trust, lets the decision matrix
 * choose, and posts the keystroke only for a paste decision.
 */
#include "core/clipboard/AutoPasteExecutor.h"

#include "core/settings/SettingsModel.h"

namespace quorvel {

AutoPasteExecutor::AutoPasteExecutor(const SettingsModel& settings,
    const AutoPasteAccessibilityTrustChecking& trustChecker, AutoPasteKeyPosting& keyPoster)
    : m_settings(settings)
    , m_trustChecker(trustChecker)
    , m_keyPoster(keyPoster)
{
}

AutoPasteExecutionOutcome AutoPasteExecutor::completeAfterActivation(
    AutoPasteActivationResult activationResult)
{
    const bool enabled = m_settings.autoPasteAfterClick();
    // Asked also when auto-paste is off, so that every pick sees the same queries.
    const bool trusted = m_trustChecker.isAccessibilityTrusted();
    const AutoPasteDecision decision = AutoPasteDecisionMatrix::decide(enabled, trusted, activationResult);
    if (decision.action == AutoPasteDecision::Action::postPasteKeystroke)
        m_keyPoster.postPasteKeystroke();
    // The outcome carries the decision, not the fate of the keystroke: posting returns nothing
    // that could be checked.
    return { decision };
}

} // namespace quorvel
