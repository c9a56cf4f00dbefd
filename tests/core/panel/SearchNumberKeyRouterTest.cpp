/*
 * Checks whether a digit pressed in the search field is typed into the query or runs the result
 * row with that number, and which texts of a binding take part in that choice.
 */
#include "core/panel/SearchNumberKeyRouter.h"

#include "PanelTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(SearchNumberKeyRouter, DigitsContinueCalculationsAndWordsOrRunRows)
{
    // With query "x" and digit 3, "x3" begins the word "X3" here, so the digit is typed; no word
    // of the studio row begins so, and the row runs.
    const QStringList viewerRow { "X3 Viewer", "Images" };
    const QStringList studioRow { "Photo Studio", "" };
    struct Case {
        const char* query;
        int digit;
        QStringList candidates;
        SearchNumberKeyIntent expected;
    };
    const auto run = SearchNumberKeyIntent::runResult;
    const SearchNumberKeyIntent type = SearchNumberKeyIntent::insertDigit();
    // The index passed to run is the digit less one, so digit 3 runs row 2. Digits 0 and 10 name
    // no row and are typed.
    const Case cases[] = {
        { "abc", 0, {}, type }, { "abc", 10, {}, type }, { "", 3, {}, type }, { "   ", 3, {}, type },
        { "12 +", 3, {}, type }, { "12 ×", 3, {}, type }, { "（1＋2）", 3, {}, type },
        { "12 =", 3, {}, run(2) }, { "x", 3, viewerRow, type }, { "X", 3, viewerRow, type },
        { "x", 3, studioRow, run(2) }, { "photo", 1, studioRow, run(0) },
        { "sky x", 3, viewerRow, type }, // only the last word counts
        { "x sky", 3, viewerRow, run(2) }, { "x\n", 3, viewerRow, type }, { "app", 9, { "app9-beta" }, type },
        // A digit that completes a unit name of a quantity being written is typed.
        { "3 m", 2, {}, type }, { "3 k", 2, {}, run(1) }, // "k2" is no unit
        { "3 km", 2, {}, type }, { "3km", 2, {}, type }, { "5 km2 in m", 2, {}, type },
        { "3 m2 in cm", 2, {}, run(1) }, { "3 m", 3, {}, run(2) },
        { "m", 2, {}, run(1) }, // no number: a word, not a quantity
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            SearchNumberKeyRouter::intent(QString::fromUtf8(c.query), c.digit, c.candidates), c.expected)
            << c.query << " + " << c.digit;
}

TEST(SearchNumberKeyRouter, ExpressionPrefixes)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // The letter x is no multiplication sign, and neither a full-width digit nor a digit with a
    // combining mark passes, though full-width brackets and plus do.
    const Case cases[] = { { "", false }, { " ", true }, { "3×(4＋5)", true }, { "3x4", false },
        { "1,234.5 - 6%", true }, { "3\u0301", false }, { "３", false } };
    for (const Case& c : cases)
        EXPECT_EQ(SearchNumberKeyRouter::isExpressionPrefix(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SearchNumberKeyRouter, CandidateTextsAreTheSearchedWords)
{
    ActionBinding binding
        = test::panelBinding(ActionBindingKind::builtInAction, "Calendar", "openCalendar", "Tool", "c");
    binding.trigger = QStringLiteral("lunar");
    // The last two texts are not set by the test; they are added for the binding's kind and
    // action.
    EXPECT_EQ(SearchNumberKeyRouter::candidateTexts(binding),
        (QStringList { "Calendar", "Tool", "lunar", "c", "builtInAction", "日历" }));
}
