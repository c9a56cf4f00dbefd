/*
 * Checks the text form of a double-tap value, a modifier family with an optional side. Parsing is
 * strict and accepts canonical text only, while normalizing repairs loose input into that form, so
 * stored or typed text has to be normalized before it is parsed. The candidate and conflict checks
 * cover how a sided value relates to its whole family.
 */
#include "core/triggers/DoubleTapModifierValue.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Parsed = DoubleTapModifierValue::Parsed;

TEST(DoubleTapModifierValue, ParsesOnlyTheExactCanonicalForms)
{
    // A missing side is a valid result that means the whole family, so it must stay distinct from
    // a failed parse. "Left" fails because a side needs a family in front of it.
    const struct {
        const char* text;
        std::optional<Parsed> parsed;
    } cases[] = {
        { "shiftRight", Parsed { GlobalTriggerModifier::shift, DoubleTapSide::right } },
        { "controlLeft", Parsed { GlobalTriggerModifier::control, DoubleTapSide::left } },
        { "shift", Parsed { GlobalTriggerModifier::shift, std::nullopt } },
        { "shiftright", std::nullopt },
        { "Left", std::nullopt },
        { "commandleft", std::nullopt },
        { "Command", std::nullopt },
        { " command", std::nullopt },
        { "optionUp", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleTapModifierValue::parse(QString::fromUtf8(c.text)), c.parsed) << c.text;
}

TEST(DoubleTapModifierValue, MakesAndNormalizesEveryCanonicalValue)
{
    EXPECT_EQ(
        DoubleTapModifierValue::make(GlobalTriggerModifier::option, std::nullopt), QStringLiteral("option"));
    EXPECT_EQ(DoubleTapModifierValue::make(GlobalTriggerModifier::control, DoubleTapSide::left),
        QStringLiteral("controlLeft"));

    int canonicalCount = 0;
    // Each combination goes through make() and back through parse(), and its uppercase, padded
    // spelling must normalize to the same value. "commandLeft", for example, is fed in as "
    // COMMANDLEFT\n".
    for (const GlobalTriggerModifier family : GlobalTriggerModifiers::displayOrder) {
        for (const std::optional<DoubleTapSide> side : { std::optional<DoubleTapSide>(),
                 std::optional(DoubleTapSide::left), std::optional(DoubleTapSide::right) }) {
            const QString value = DoubleTapModifierValue::make(family, side);
            EXPECT_EQ(DoubleTapModifierValue::parse(value), (Parsed { family, side }));
            EXPECT_EQ(DoubleTapModifierValue::normalized(
                          QStringLiteral(" ") + value.toUpper() + QStringLiteral("\n")),
                value);
            ++canonicalCount;
        }
    }
    // Four families times three side choices make 12. Without this count, a family missing from
    // displayOrder would go unnoticed, as the loops would simply check fewer values.
    EXPECT_EQ(canonicalCount, 12);

    // Only letter case and surrounding whitespace are repaired. A separator as in "control-left"
    // or an unknown side as in "commandMiddle" gives nullopt.
    const struct {
        const char* text;
        std::optional<QString> canonical;
    } cases[] = {
        { "shiftright", QStringLiteral("shiftRight") },
        { "\tOPTION\n", QStringLiteral("option") },
        { "Commandright", QStringLiteral("commandRight") },
        { "", std::nullopt },
        { "left", std::nullopt },
        { "control-left", std::nullopt },
        { "commandMiddle", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleTapModifierValue::normalized(QString::fromUtf8(c.text)), c.canonical) << c.text;
}

TEST(DoubleTapModifierValue, LooksUpTheExactKeyBeforeTheFamily)
{
    // The order of the list is the order of preference, so a binding for the exact key wins over
    // one for its family. With an unknown side there are no candidates, not even the family.
    EXPECT_EQ(DoubleTapModifierValue::candidates(GlobalTriggerModifier::command, DoubleTapSide::right),
        QList<QString>({ QStringLiteral("commandRight"), QStringLiteral("command") }));
    EXPECT_TRUE(DoubleTapModifierValue::candidates(GlobalTriggerModifier::command, std::nullopt).isEmpty());
}

TEST(DoubleTapModifierValue, OverlapFollowsFamilyAndSide)
{
    // A family overlaps itself and both of its sides, while left and right stay apart. Text that
    // does not parse conflicts only with identical text: "foo" with "foo", but not with "bar" or
    // "command".
    const struct {
        const char* first;
        const char* second;
        bool overlap;
    } cases[] = {
        { "command", "command", true },
        { "command", "commandLeft", true },
        { "commandRight", "command", true },
        { "commandLeft", "commandLeft", true },
        { "commandLeft", "commandRight", false },
        { "commandLeft", "optionLeft", false },
        { "shift", "option", false },
        { "foo", "foo", true },
        { "foo", "bar", false },
        { "foo", "command", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleTapModifierValue::conflicts(QString::fromUtf8(c.first), QString::fromUtf8(c.second)),
            c.overlap)
            << c.first << " / " << c.second;
        // Overlap has to be symmetric, so each pair is asked in reverse as well; the answer must
        // not depend on which binding comes first in a list.
        EXPECT_EQ(DoubleTapModifierValue::conflicts(QString::fromUtf8(c.second), QString::fromUtf8(c.first)),
            c.overlap)
            << c.second << " / " << c.first;
    }
}
