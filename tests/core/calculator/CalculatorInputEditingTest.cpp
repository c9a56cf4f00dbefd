/*
 * Checks how calculator keys change the input field. A key takes a Field, made of the text, a
 * selection start and a selection length, and returns an Edit with the new text and cursor, or
 * nothing when the key does not apply. The table runs through one parameterized test with the
 * cursor at the end and compares the text only; cursor positions are checked in the selection
 * test.
 */
#include "core/calculator/CalculatorInputEditing.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Editing = CalculatorInputEditing;

namespace {

using Key = std::function<std::optional<Editing::Edit>(const Editing::Field&)>;

struct KeyCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    QString text;
    Key key;
    std::optional<QString> expected; // nothing: the key does not apply
};

Editing::Field atEnd(const QString& text)
{
    return { text, text.size(), 0 };
}

// Binds the operator and the committed flag, so that the three-argument binaryOperator fits the
// one-argument Key. With committed set, × on an empty field gives ans×; without it the key does
// not apply.
Key op(QChar c, bool committed = false)
{
    return
        [c, committed](const Editing::Field& field) { return Editing::binaryOperator(field, c, committed); };
}

class CalculatorKeys : public ::testing::TestWithParam<KeyCase> { };

TEST_P(CalculatorKeys, EditTheFieldAsTheKeypadDoes)
{
    const KeyCase& c = GetParam();
    const std::optional<Editing::Edit> edit = c.key(atEnd(c.text));
    // A case without an expected text must yield no edit, and the return keeps the checks below
    // from reading an empty optional.
    if (!c.expected) {
        EXPECT_FALSE(edit) << c.name;
        return;
    }
    ASSERT_TRUE(edit) << c.name;
    EXPECT_EQ(edit->text, *c.expected) << c.name;
}

// Keys look at the number or operator at the end, not at the whole line: a second point is refused
// after 1.5 but allowed after 1.5+2, and the sign key turns 5−3 into 5−-3. An operator typed after
// a pending one replaces it. Backspace removes a whole visible character, which is four UTF-16
// units for the emoji with its skin tone and two for the e with its combining accent.
INSTANTIATE_TEST_SUITE_P(EdgeCases, CalculatorKeys,
    ::testing::Values(KeyCase { "timesAfterCommit", "", op(u'×', true), QStringLiteral("ans×") },
        KeyCase { "timesWithoutCommit", "", op(u'×'), std::nullopt },
        KeyCase { "minusOnEmpty", "", op(u'−'), QStringLiteral("−") },
        KeyCase { "replacePending", "5＋", op(u'×'), QStringLiteral("5×") },
        KeyCase { "appendOperator", "5", op(u'×'), QStringLiteral("5×") },
        KeyCase { "pointOnEmpty", "", Editing::decimalPoint, QStringLiteral("0.") },
        KeyCase { "pointAfterOperator", "3×", Editing::decimalPoint, QStringLiteral("3×0.") },
        KeyCase { "secondPoint", "1.5", Editing::decimalPoint, std::nullopt },
        KeyCase { "pointInNewNumber", "1.5+2", Editing::decimalPoint, QStringLiteral("1.5+2.") },
        KeyCase { "signOn12", "12", Editing::toggleSign, QStringLiteral("-12") },
        KeyCase { "signOffMinus12", "-12", Editing::toggleSign, QStringLiteral("12") },
        KeyCase { "signAfterMinus", "5−3", Editing::toggleSign, QStringLiteral("5−-3") },
        KeyCase { "signBeforePercent", "50%", Editing::toggleSign, QStringLiteral("-50%") },
        KeyCase { "signAfterParenthesis", "(", Editing::toggleSign, QStringLiteral("(-") },
        KeyCase { "signAfterClosing", ")", Editing::toggleSign, std::nullopt },
        KeyCase { "signOnEmpty", "", Editing::toggleSign, QStringLiteral("-") },
        KeyCase { "percentAfterNumber", "50", Editing::percent, QStringLiteral("50%") },
        KeyCase { "percentAfterOperator", "50+", Editing::percent, std::nullopt },
        KeyCase { "backspaceAtStart", "", Editing::backspace, std::nullopt },
        KeyCase {
            "backspaceEmojiCluster", QStringLiteral("1+👍🏽"), Editing::backspace, QStringLiteral("1+") },
        KeyCase {
            "backspaceCombining", QStringLiteral("5e\u0301"), Editing::backspace, QStringLiteral("5") }),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(CalculatorKeys, SelectionIsReplacedAndAnOutOfRangeSelectionMeansTheEnd)
{
    EXPECT_EQ(
        Editing::digit({ QStringLiteral("123"), 1, 1 }, u'9'), (Editing::Edit { QStringLiteral("193"), 2 }));
    // Percent keeps the selected 20 and goes behind it, leaving the cursor at 5, whereas the digit
    // above takes the place of the selected 2.
    EXPECT_EQ(
        Editing::percent({ QStringLiteral("1+20"), 2, 2 }), (Editing::Edit { QStringLiteral("1+20%"), 5 }));
    // Start 5 lies past the two characters of the text, so the digit is appended and the cursor
    // ends at 3.
    EXPECT_EQ(
        Editing::digit({ QStringLiteral("12"), 5, 3 }, u'3'), (Editing::Edit { QStringLiteral("123"), 3 }));
    EXPECT_EQ(
        Editing::backspace({ QStringLiteral("123"), 1, 0 }), (Editing::Edit { QStringLiteral("23"), 0 }));
}

TEST(CalculatorKeys, LongExpressionsStayCheap)
{
    const QString longText = QString(10000, u'1');
    const std::optional<Editing::Edit> edit = Editing::toggleSign(atEnd(longText));
    ASSERT_TRUE(edit);
    // Ten thousand digits and one sign.
    EXPECT_EQ(edit->text.size(), 10001);
}

} // namespace
