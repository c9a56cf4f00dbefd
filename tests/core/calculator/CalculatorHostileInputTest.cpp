/*
 * Feeds the calculator very long, deeply nested and extreme lines and checks that it returns a
 * value or no answer. Small helpers build the text, and the local evaluate supplies a previous
 * result of 1, so ans has a value in these lines. Only the last test calls ExpressionCalculator
 * directly, to pass bases that are not finite.
 */
#include "core/calculator/ExpressionCalculator.h"
#include "core/calculator/ExpressionParser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>

using namespace quorvel;

namespace {

constexpr qsizetype oneMebibyte = 1024 * 1024;
constexpr qsizetype tenMebibytes = 10 * oneMebibyte;

std::optional<CalculatorResult> evaluate(const QString& text)
{
    return ExpressionCalculator::evaluate(text, 1, std::nullopt);
}

QString nested(qsizetype depth, const QString& inner)
{
    return QString(depth, u'(') + inner + QString(depth, u')');
}

// The division drops any remainder, so the text may end short of totalLength: three-character
// pieces fill 1,048,575 of 1,048,576 characters. The piece must not be empty, because its size is
// the divisor.
QString repeated(const QString& piece, qsizetype totalLength)
{
    return piece.repeated(totalLength / piece.size());
}

} // namespace

TEST(CalculatorHostileInput, NestingIsBoundedInsteadOfExhaustingTheStack)
{
    const int deepest = ExpressionParser::maxDepth - 1; // the innermost number needs one level
    const std::optional<CalculatorResult> atTheLimit = evaluate(nested(deepest, u"1+2"_qs));
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(atTheLimit->value, 3);
    EXPECT_EQ(evaluate(nested(deepest + 1, u"1+2"_qs)), std::nullopt);

    // These lines get deep by different routes: parentheses, a run of minus signs, chained powers,
    // chained percent-of and parentheses left open. A limit that counted parentheses alone would
    // miss some of them.
    const QStringList deepLines = {
        nested(oneMebibyte, u"1+2"_qs),
        QString(oneMebibyte, u'-') + u"1+1",
        repeated(u"2^"_qs, oneMebibyte) + u'2',
        repeated(u"1%of"_qs, oneMebibyte) + u"1+1",
        repeated(u"1+("_qs, oneMebibyte),
        QString(tenMebibytes, u'('),
    };
    for (const QString& text : deepLines)
        EXPECT_EQ(evaluate(text), std::nullopt) << text.left(20).toStdString();
}

TEST(CalculatorHostileInput, HugeLinesAreAnsweredOrRefused)
{
    const std::optional<CalculatorResult> sum = evaluate(repeated(u"1+"_qs, tenMebibytes) + u'1');
    ASSERT_TRUE(sum);
    // The piece 1+ takes two characters, so ten mebibytes hold 5,242,880 ones, and the final 1
    // makes the sum 5,242,881.
    EXPECT_EQ(sum->value, tenMebibytes / 2 + 1);

    const QString digits(oneMebibyte, u'9');
    const QStringList refused = {
        QString(tenMebibytes, u'9') + u"+1", // overflows to infinity
        u"大写 " + digits, // more than 14 integer digits
        digits + u" km in m", // an infinite quantity
        repeated(u"1,111"_qs, oneMebibyte), // thousands separators all the way
        repeated(u"谁最帅"_qs, oneMebibyte),
        QString(oneMebibyte, u' ') + u"5 km in kg", // different categories
        QString(oneMebibyte, QChar(0xD800)), // unpaired surrogates
    };
    for (const QString& text : refused)
        EXPECT_EQ(evaluate(text), std::nullopt) << text.left(20).toStdString();

    // The divisor is beyond the range of a double, yet the quotient is a finite 0, so this line is
    // answered and not refused.
    EXPECT_EQ(evaluate(u"1/" + digits)->value, 0);
    // Every "ans" becomes "(1)".
    EXPECT_EQ(evaluate(repeated(u"ans*"_qs, oneMebibyte) + u'2')->value, 2);
}

TEST(CalculatorHostileInput, ExtremeNumbersAndContinuationBases)
{
    EXPECT_EQ(evaluate(u"0.0000000000000000000000000000000001*1"_qs)->copyText, u"0"_qs);
    EXPECT_EQ(evaluate(u"10^308*10"_qs), std::nullopt);
    EXPECT_EQ(evaluate(u"-10^308*10"_qs), std::nullopt);
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The third call passes the bad base as the clipboard number beside a usable previous result
    // of 1; there must be no falling back to that 1.
    for (const double base : { notANumber, infinity, -infinity }) {
        EXPECT_EQ(ExpressionCalculator::evaluate(u"+1"_qs, base, std::nullopt), std::nullopt);
        EXPECT_EQ(ExpressionCalculator::evaluate(u"ans*2+1"_qs, base, std::nullopt), std::nullopt);
        EXPECT_EQ(ExpressionCalculator::evaluate(u"*2"_qs, 1, base), std::nullopt);
    }
}
