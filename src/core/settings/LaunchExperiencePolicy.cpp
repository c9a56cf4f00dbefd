/*
 * Decides from the launch origin and the completed onboarding version what a launch shows, and
 * which version is recorded when the guide closes.
 */
#include "core/settings/LaunchExperiencePolicy.h"

namespace quorvel::LaunchExperiencePolicy {

std::optional<LaunchPresentation> initialPresentation(int completedOnboardingVersion, LaunchOrigin origin)
{
    if (origin == LaunchOrigin::loginItem)
        return std::nullopt;
    // Completed versions 1 and 2 both give the plain panel.
    return completedOnboardingVersion == 0 ? LaunchPresentation::panelWithOnboarding
                                           : LaunchPresentation::panel;
}

std::optional<int> completedVersion(bool userAcknowledged)
{
    if (!userAcknowledged)
        return std::nullopt;
    return currentOnboardingVersion;
}

} // namespace quorvel::LaunchExperiencePolicy
