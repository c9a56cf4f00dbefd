#pragma once

#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteDecision.h"
#include "core/clipboard/AutoPasteKeyPosting.h"

namespace quorvel {

class SettingsModel;

// Decides after the re-activation whether to paste, and pastes. Reads the setting and asks the
// trust afresh on every call; nothing is cached. Main thread only.
class AutoPasteExecutor {
public:
    AutoPasteExecutor(const SettingsModel& settings, const AutoPasteAccessibilityTrustChecking& trustChecker,
        AutoPasteKeyPosting& keyPoster);

    // Posts the keystroke exactly once when the decision says so.
    AutoPasteExecutionOutcome completeAfterActivation(AutoPasteActivationResult activationResult);

private:
    const SettingsModel& m_settings;
    const AutoPasteAccessibilityTrustChecking& m_trustChecker;
    AutoPasteKeyPosting& m_keyPoster;
};

} // namespace quorvel
