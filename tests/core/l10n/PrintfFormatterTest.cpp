/*
 * Checks a small formatter that fills printf-like placeholders from a list of typed arguments.
 * Placeholders take arguments in order or by a position counted from 1, and %% gives a percent
 * sign. Whatever cannot be filled, be it malformed or without an argument, stays in the text as
 * written, so a bad translation shows up on screen and does not crash.
 */
#include "core/l10n/PrintfFormatter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace quorvel;

namespace {

// Taking a vector lets the tests write mixed numbers and texts in braces.
QString fill(const char* format, std::vector<FormatArgument> arguments)
{
    return PrintfFormatter::format(QString::fromUtf8(format), arguments);
}

} // namespace

TEST(PrintfFormatter, FillsEachPlaceholderKind)
{
    // The width counts the minus sign: -5 in %02d is already two wide, while %03d adds one zero
    // after the sign. The smallest 64-bit number is listed because its absolute value does not fit
    // the same type. An argument of the other type is still shown, as text or as a number.
    const struct {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    } cases[] = {
        { "Recording %d:%02d — stop", { 1, 5 }, "Recording 1:05 — stop" },
        { "%02d|%02d|%02d", { 0, 59, 123 }, "00|59|123" },
        { "%02d", { -5 }, "-5" },
        { "%03d", { -5 }, "-05" },
        { "%d", { std::numeric_limits<qint64>::min() }, "-9223372036854775808" },
        { "%d files", { 1234567 }, "1234567 files" },
        { "%@ · %@", { "a", "b" }, "a · b" },
        { "%1$d link(s): %2$@", { 2, "x.org" }, "2 link(s): x.org" },
        { "%2$@ then %1$@", { "first", "second" }, "second then first" },
        { "%1$@/%2$@", { "¥12", "month" }, "¥12/month" },
        { " · 7d %d%%", { 40 }, " · 7d 40%" },
        { "100%% sure", {}, "100% sure" },
        { "%@ ≈%@ tok", { "Codex", "1.2k" }, "Codex ≈1.2k tok" },
        { "%ld and %i", { 7, 8 }, "7 and 8" },
        { "%@", { 42 }, "42" },
        { "%d", { "text" }, "text" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.format, c.arguments), QString::fromUtf8(c.expected)) << c.format;
}

TEST(PrintfFormatter, UserTextIsInsertedVerbatimAndNeverFormattedAgain)
{
    EXPECT_EQ(fill("Bound %@ to %@.", { "%1 %@ %d %%", "50%" }), QStringLiteral("Bound %1 %@ %d %% to 50%."));
    // Filling the placeholders one after another over the whole text would replace the inserted
    // "%2$@" again; the format must be gone through once.
    EXPECT_EQ(fill("%1$@ and %2$@", { "%2$@", "%1$@" }), QStringLiteral("%2$@ and %1$@"));
}

TEST(PrintfFormatter, MissingArgumentsLeaveThePlaceholderAndNeverCrash)
{
    // The first placeholder takes the only argument and the second stays visible.
    EXPECT_EQ(fill("Slot %d of %d", { 3 }), QStringLiteral("Slot 3 of %d"));
    EXPECT_EQ(fill("%2$@ only", { "a" }), QStringLiteral("%2$@ only"));
    EXPECT_EQ(fill("%1$d %02d", {}), QStringLiteral("%1$d %02d"));
}

// Two arguments are supplied, so most of these rows stay unfilled because of their form: an
// unknown letter, position 0, a missing letter, or a number too large to accept.
TEST(PrintfFormatter, MalformedPlaceholdersStayAsWritten)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        { "trailing %", "trailing %" },
        { "%", "%" },
        { "%s and %x", "%s and %x" },
        { "%0$@", "%0$@" },
        { "%1$", "%1$" },
        { "%99999999999999999999d", "%99999999999999999999d" },
        { "%999d", "%999d" },
        { "%100$@", "%100$@" },
        { "%5", "%5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.format, { "x", 1 }), QString::fromUtf8(c.expected)) << c.format;
}

TEST(PrintfFormatter, WidthPadsStringsWithSpacesAndNumbersAsAsked)
{
    // Without a leading zero the padding is spaces on the left: 7 in a width of 4 gets three of
    // them.
    EXPECT_EQ(fill("[%4d][%-]", { 7 }), QStringLiteral("[   7][%-]"));
    EXPECT_EQ(fill("[%3@]", { "ab" }), QStringLiteral("[ ab]"));
}
