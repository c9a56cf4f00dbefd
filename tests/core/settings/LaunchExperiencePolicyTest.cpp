/*
 * Checks two small sets of rules without files or services. The first decides what to show at
 * launch from the stored onboarding version and from who started the program, and which version to
 * store afterwards. The second covers reading the stored appearance.
 */
#include "core/settings/LaunchExperiencePolicy.h"
#include "core/settings/AppearancePreference.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(LaunchExperiencePolicy, OnlyAUserLaunchBeforeOnboardingShowsTheGuide)
{
    struct Case {
        int version;
        LaunchOrigin origin;
        std::optional<LaunchPresentation> expected;
    };
    // Only a stored version of exactly 0 brings the guide; -1 and the too high 7 both give the
    // plain panel. A login launch shows nothing whatever the version, hence the empty result.
    const Case cases[] = {
        { 0, LaunchOrigin::userInitiated, LaunchPresentation::panelWithOnboarding },
        { 1, LaunchOrigin::userInitiated, LaunchPresentation::panel },
        { 2, LaunchOrigin::userInitiated, LaunchPresentation::panel },
        { 7, LaunchOrigin::userInitiated, LaunchPresentation::panel },
        { -1, LaunchOrigin::userInitiated, LaunchPresentation::panel },
        { 0, LaunchOrigin::loginItem, std::nullopt },
        { 2, LaunchOrigin::loginItem, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchExperiencePolicy::initialPresentation(c.version, c.origin), c.expected) << c.version;
    EXPECT_EQ(LaunchExperiencePolicy::reopenPresentation, LaunchPresentation::panel);
}

TEST(LaunchExperiencePolicy, RecordsTheCurrentVersionOnlyWhenAcknowledged)
{
    // Pins the number itself, while the next check ties it to the constant, so raising the version
    // has to be done here as well.
    EXPECT_EQ(LaunchExperiencePolicy::completedVersion(true), 2);
    EXPECT_EQ(
        LaunchExperiencePolicy::completedVersion(true), LaunchExperiencePolicy::currentOnboardingVersion);
    EXPECT_EQ(LaunchExperiencePolicy::completedVersion(false), std::nullopt);
}

TEST(AppearancePreference, EverythingStoredReadsDarkButOnlyDarkIsARawValue)
{
    // The lenient reader turns a missing or unknown value into dark; the strict one below returns
    // nothing for it, and also minds case.
    EXPECT_EQ(choiceFromStored<AppearancePreference>(std::nullopt), AppearancePreference::dark);
    EXPECT_EQ(choiceFromStored<AppearancePreference>(QStringLiteral("light")), AppearancePreference::dark);
    EXPECT_EQ(fromStoredName<AppearancePreference>(u"dark"), AppearancePreference::dark);
    EXPECT_EQ(fromStoredName<AppearancePreference>(u"Dark"), std::nullopt);
    EXPECT_EQ(fromStoredName<AppearancePreference>(u"light"), std::nullopt);
    EXPECT_EQ(allCases<AppearancePreference>().size(), 1u);
}
