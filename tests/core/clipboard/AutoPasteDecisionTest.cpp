/*
 * Checks the choice between posting a paste keystroke and leaving an entry merely copied. The
 * first test calls the decision function with each combination of its inputs; the second goes
 * through the executor, which takes the setting and the trust state from live objects and posts
 * the keystroke itself. Counting fakes show how often trust was asked for and how many keystrokes
 * went out.
 */
#include "core/clipboard/AutoPasteExecutor.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using ActivationResult = AutoPasteActivationResult;
using Reason = AutoPasteCopyOnlyReason;

struct CountingTrust final : AutoPasteAccessibilityTrustChecking {
    bool trusted = true;
    // Mutable because the counted query is const.
    mutable int asked = 0;
    bool isAccessibilityTrusted() const override
    {
        ++asked;
        return trusted;
    }
};

struct CountingPoster final : AutoPasteKeyPosting {
    int posted = 0;
    void postPasteKeystroke() override { ++posted; }
};

} // namespace

// Two switches and three activation results give 2 × 2 × 3 = 12 rows. They fix the precedence:
// disabled hides missing trust, and missing trust hides the activation result, so { false, false,
// missingTarget } reports disabled.
TEST(AutoPasteDecision, TheTableIsComplete)
{
    struct Case {
        bool enabled;
        bool trusted;
        ActivationResult activation;
        AutoPasteDecision decision;
    };
    // A pointer to the static factory, which keeps the rows short.
    const auto copyOnly = AutoPasteDecision::copyOnly;
    const Case cases[] = {
        { false, false, ActivationResult::activatedTarget, copyOnly(Reason::disabled) },
        { false, false, ActivationResult::activationFailed, copyOnly(Reason::disabled) },
        { false, false, ActivationResult::missingTarget, copyOnly(Reason::disabled) },
        { false, true, ActivationResult::activatedTarget, copyOnly(Reason::disabled) },
        { false, true, ActivationResult::activationFailed, copyOnly(Reason::disabled) },
        { false, true, ActivationResult::missingTarget, copyOnly(Reason::disabled) },
        { true, false, ActivationResult::activatedTarget, copyOnly(Reason::accessibilityNotTrusted) },
        { true, false, ActivationResult::activationFailed, copyOnly(Reason::accessibilityNotTrusted) },
        { true, false, ActivationResult::missingTarget, copyOnly(Reason::accessibilityNotTrusted) },
        { true, true, ActivationResult::activatedTarget, AutoPasteDecision::postPasteKeystroke() },
        { true, true, ActivationResult::activationFailed, copyOnly(Reason::activationFailed) },
        { true, true, ActivationResult::missingTarget, copyOnly(Reason::missingTarget) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoPasteDecisionMatrix::decide(c.enabled, c.trusted, c.activation), c.decision)
            << c.enabled << c.trusted << int(c.activation);
}

TEST(AutoPasteDecision, TheExecutorReadsAfreshAndPostsOncePerActivatedPick)
{
    auto preferences = std::make_shared<PreferenceStore>();
    SettingsModel settings(preferences, QProcessEnvironment());
    CountingTrust trust;
    CountingPoster poster;
    AutoPasteExecutor executor(settings, trust, poster);

    // Never written: auto-paste is on.
    EXPECT_EQ(executor.completeAfterActivation(ActivationResult::activatedTarget).decision,
        AutoPasteDecision::postPasteKeystroke());
    EXPECT_EQ(executor.completeAfterActivation(ActivationResult::activatedTarget).decision,
        AutoPasteDecision::postPasteKeystroke());
    // Repeats are not merged: two calls with an activated target mean two keystrokes, so a caller
    // that wants one must call once.
    EXPECT_EQ(poster.posted, 2);

    settings.setAutoPasteAfterClick(false);
    EXPECT_EQ(executor.completeAfterActivation(ActivationResult::activatedTarget).decision,
        AutoPasteDecision::copyOnly(Reason::disabled));
    EXPECT_EQ(trust.asked, 3); // asked even when off
    EXPECT_EQ(poster.posted, 2);

    // The same executor has to follow both changes, so neither value may be kept from an earlier
    // call.
    settings.setAutoPasteAfterClick(true);
    trust.trusted = false;
    EXPECT_EQ(executor.completeAfterActivation(ActivationResult::activatedTarget).decision,
        AutoPasteDecision::copyOnly(Reason::accessibilityNotTrusted));
    EXPECT_EQ(poster.posted, 2);
}
