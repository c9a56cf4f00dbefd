/*
 * Checks the small parts from which modifier gestures are built, each alone and with times passed
 * in as seconds, so no test waits for a clock. The detectors take a press and then a release and
 * answer at the release; the activation policy and the foreign sequence guard answer event by
 * event from what they saw before. The order of the calls is therefore part of each test. The last
 * tests cover the mapping between keys, side bits and key codes.
 */
#include "core/triggers/ModifierDoubleTapDetector.h"
#include "core/triggers/ModifierGestureForeignSequenceGuard.h"
#include "core/triggers/ModifierTapDetector.h"
#include "core/triggers/ModifierTapPanelActivationPolicy.h"
#include "core/triggers/PhysicalKeyCodes.h"
#include "core/triggers/PhysicalModifierEventPolicy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

TEST(ModifierTapDetector, CountsReleasesWithinTheTapDurationInclusiveAndNothingElse)
{
    struct Case {
        const char* name;
        double down;
        bool poisonDuringHold;
        double up;
        bool isTap;
    };
    // The limit itself still counts as a tap. In doubles 10.3 - 10.0 comes out slightly above 0.3,
    // so comparing that plain difference with the limit would fail the first row.
    const std::vector<Case> cases {
        { "released at the limit", 10.0, false, 10.3, true },
        { "released just after the limit", 10.0, false, 10.31, false },
        { "poisoned during the hold", 10.0, true, 10.1, false },
    };
    for (const Case& each : cases) {
        ModifierTapDetector detector(0.3);
        detector.modifierDown(each.down);
        if (each.poisonDuringHold)
            detector.otherActivity();
        EXPECT_EQ(detector.modifierUp(each.up), each.isTap) << each.name;
    }

    // One detector is used for all these calls. Activity while nothing is held must not spoil the
    // next tap, so the poison lasts only until the next press.
    ModifierTapDetector detector(0.3);
    EXPECT_FALSE(detector.modifierUp(5.0)) << "a release without its press";
    detector.otherActivity();
    detector.modifierDown(6.0);
    EXPECT_TRUE(detector.modifierUp(6.1)) << "the next press clears the poison";
}

TEST(ModifierTapPanelActivationPolicy, OpensThePanelOnlyForATapNoOwnHotkeyCancelled)
{
    using Event = ModifierTapPanelActivationPolicy::Event;
    using Effect = ModifierTapPanelActivationPolicy::Effect;
    // The steps share one policy and build on each other. A completed tap waits for its window; an
    // own hotkey in that time cancels it, and the window's end then does nothing. An own hotkey
    // with no tap waiting has nothing to cancel, hence none the second time.
    ModifierTapPanelActivationPolicy policy;
    EXPECT_EQ(policy.handle(Event::resolutionWindowElapsed), Effect::none);
    EXPECT_EQ(policy.handle(Event::tapCandidateCompleted), Effect::scheduleResolution);
    EXPECT_EQ(policy.handle(Event::ownHotkeyFired), Effect::cancelResolution);
    EXPECT_EQ(policy.handle(Event::ownHotkeyFired), Effect::none);
    EXPECT_EQ(policy.handle(Event::resolutionWindowElapsed), Effect::none);
    EXPECT_EQ(policy.handle(Event::tapCandidateCompleted), Effect::scheduleResolution);
    EXPECT_EQ(policy.handle(Event::resolutionWindowElapsed), Effect::openPanel);
}

namespace {

// The side is known from the press alone, so the release carries just its time.
struct Tap {
    double down;
    std::optional<DoubleTapSide> side;
    double up;
};

// Every fire the taps produce, by the index of the tap that completed it.
std::vector<std::pair<int, std::optional<DoubleTapSide>>> firesOf(const std::vector<Tap>& taps)
{
    // A hold may last 0.3 s, and the two releases may be 0.45 s apart.
    ModifierDoubleTapDetector detector(0.3, 0.45);
    std::vector<std::pair<int, std::optional<DoubleTapSide>>> fires;
    for (int index = 0; index < static_cast<int>(taps.size()); ++index) {
        detector.modifierDown(taps[index].down, taps[index].side);
        // Only a release can complete a double tap, so the index kept is that of the second tap of
        // the pair.
        if (const auto fire = detector.modifierUp(taps[index].up))
            fires.emplace_back(index, fire->resolvedSide());
    }
    return fires;
}

constexpr auto left = DoubleTapSide::left;
constexpr auto right = DoubleTapSide::right;
using Fires = std::vector<std::pair<int, std::optional<DoubleTapSide>>>;

} // namespace

// The gap is measured from release to release: 1.1 to 1.55 is 0.45 s and fires, 1.1 to 1.56 does
// not, but then the later tap waits and pairs with the release at 1.8. A hold of 0.34 s is no tap,
// yet leaves the first one waiting, so 1.05 pairs with 1.48. A fire uses up both taps, which
// leaves a third quick one alone.
TEST(ModifierDoubleTapDetector, FiresForTwoQuickTapsOfTheSameKnownSide)
{
    struct Case {
        const char* name;
        std::vector<Tap> taps;
        Fires fires;
    };
    const std::vector<Case> cases {
        { "two left taps", { { 1.0, left, 1.1 }, { 1.3, left, 1.4 } }, { { 1, left } } },
        { "left then right, then left pairs with nothing",
            { { 1.0, left, 1.1 }, { 1.3, right, 1.4 }, { 1.5, left, 1.6 } }, {} },
        { "sides unknown", { { 1.0, std::nullopt, 1.1 }, { 1.3, std::nullopt, 1.4 } }, {} },
        { "releases 0.45 s apart", { { 1.0, left, 1.1 }, { 1.45, left, 1.55 } }, { { 1, left } } },
        { "releases 0.46 s apart; the second waits for a third",
            { { 1.0, left, 1.1 }, { 1.46, left, 1.56 }, { 1.7, left, 1.8 } }, { { 2, left } } },
        { "a long hold between keeps the first tap waiting",
            { { 1.0, left, 1.05 }, { 1.06, left, 1.40 }, { 1.42, left, 1.48 } }, { { 2, left } } },
        { "three quick taps fire once", { { 1.0, right, 1.1 }, { 1.2, right, 1.3 }, { 1.4, right, 1.5 } },
            { { 1, right } } },
    };
    for (const Case& each : cases)
        EXPECT_EQ(firesOf(each.taps), each.fires) << each.name;
}

TEST(ModifierDoubleTapDetector, OtherActivityForgetsTheWaitingTap)
{
    ModifierDoubleTapDetector detector(0.3, 0.45);
    detector.modifierDown(1.0, left);
    EXPECT_FALSE(detector.modifierUp(1.1));
    // Without this call the release at 1.3 would fire, being 0.2 s after the first. The tap it
    // ends now counts as a first one, and the release at 1.5 completes the pair.
    detector.otherActivity();
    detector.modifierDown(1.2, left);
    EXPECT_FALSE(detector.modifierUp(1.3)) << "the second tap starts a new sequence";
    detector.modifierDown(1.4, left);
    EXPECT_TRUE(detector.modifierUp(1.5));
}

TEST(ModifierGestureForeignSequenceGuard, BlocksUntilTheSettleIntervalAfterACleanRelease)
{
    ModifierGestureForeignSequenceGuard guard(0.4);
    const ModifierFlagWord control = ModifierFlags::control;
    // Initialisers in braces are evaluated from left to right, so the guard gets the calls in time
    // order. The function flag at 1.0 starts the block; the events at 1.3 and 1.4 fall within 0.4
    // s of the release at 1.1, and 1.85 is 0.45 s after the last release, so it passes.
    std::vector<bool> answers {
        guard.shouldSuppress(ModifierFlags::function | control, true, 1.0),
        guard.shouldSuppress(0, false, 1.1),
        guard.shouldSuppress(control, true, 1.3),
        guard.shouldSuppress(0, false, 1.4),
        guard.shouldSuppress(control, true, 1.85),
    };
    EXPECT_EQ(answers, (std::vector<bool> { true, true, true, true, false }));
}

TEST(PhysicalModifierEventPolicy, TrustsSideBitsAndOtherwiseAsksTheKeysLeftFirst)
{
    // Records which keys are asked about and in what order, while answering that none is down.
    std::vector<quint16> asked;
    const auto nothingDown = [&](quint16 code) {
        asked.push_back(code);
        return false;
    };
    // 0x10 is a side bit beside the modifier's own 0x100000. It settles the matter, so no key is
    // asked about. Without it both keys of the modifier are tried, 55 before 54, before the press
    // is refused.
    EXPECT_TRUE(
        PhysicalModifierEventPolicy::isPhysicalPress(GlobalTriggerModifier::command, 0x100010, nothingDown));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(
        PhysicalModifierEventPolicy::isPhysicalPress(GlobalTriggerModifier::command, 0x100000, nothingDown));
    EXPECT_EQ(asked, (std::vector<quint16> { 55, 54 }));
    // With no side bit and no function to ask, the event does not count as a physical press.
    EXPECT_FALSE(PhysicalModifierEventPolicy::isPhysicalPress(
        GlobalTriggerModifier::control, ModifierFlags::control, {}));
}

// The codes are X11 key codes, tied to positions on a US keyboard. Letters are taken in either
// case and given back in lower case, so "L" gives 46 and 46 gives "l". Text that is not exactly
// one of the 36 characters has no code, and space has a code but is no direct key.
TEST(PhysicalKeyCodes, MapsTheThirtySixDirectKeysToUsPositionsBothWays)
{
    EXPECT_EQ(PhysicalKeyCodes::forDirectKey(QStringLiteral("g")), quint8(42));
    EXPECT_EQ(PhysicalKeyCodes::forDirectKey(QStringLiteral("L")), quint8(46));
    EXPECT_EQ(PhysicalKeyCodes::forDirectKey(QStringLiteral("0")), quint8(19));
    EXPECT_EQ(PhysicalKeyCodes::forDirectKey(QStringLiteral("é")), std::nullopt);
    EXPECT_EQ(PhysicalKeyCodes::forDirectKey(QStringLiteral("ab")), std::nullopt);
    EXPECT_EQ(PhysicalKeyCodes::directKey(46), QStringLiteral("l"));
    EXPECT_EQ(PhysicalKeyCodes::directKey(PhysicalKeyCodes::space), std::nullopt);
    // Only distinct codes add to the set, so 36 shows that no two keys share one.
    QSet<quint8> codes;
    for (const QChar key : QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"))
        codes.insert(*PhysicalKeyCodes::forDirectKey(QString(key)));
    EXPECT_EQ(codes.size(), 36);
}
