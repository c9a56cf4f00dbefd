#pragma once

#include "core/settings/LaunchOrigin.h"
#include "core/settings/LaunchPresentation.h"

#include <optional>

namespace quorvel::LaunchExperiencePolicy {

// The onboarding version recorded when the user finishes the first-run guide.
inline constexpr int currentOnboardingVersion = 2;
// What re-opening the already running application brings up: never the guide.
inline constexpr LaunchPresentation reopenPresentation = LaunchPresentation::panel;
// The integer preference holding the completed onboarding version; absent reads 0.
inline constexpr const char* onboardingVersionDefaultsKey = "OmbrilOnboardingVersion";

// An autostart launch stays in the background. A user launch shows the panel, followed by the
// guide only when onboarding was never completed (version 0); an older completed version does
// not bring the guide back.
std::optional<LaunchPresentation> initialPresentation(int completedOnboardingVersion, LaunchOrigin origin);

// The version to record when the guide closes; nothing unless the user acknowledged it.
std::optional<int> completedVersion(bool userAcknowledged);

} // namespace quorvel::LaunchExperiencePolicy
