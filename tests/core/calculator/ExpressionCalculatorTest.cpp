/*
 * Runs whole lines through ExpressionCalculator::evaluate and checks the kind, the display text,
 * the copied text and the value of the answer. A line is offered to several recognisers, and the
 * kind shows which one took it. The previous result and the clipboard number are optional inputs
 * that serve as the base for a line starting with an operator, and the previous result also stands
 * for ans. A line that nothing can answer gives an empty optional, not an error.
 */
#include "core/calculator/ExpressionCalculator.h"
#include "ExpectAnswer.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A row of the arithmetic table: the typed line and its optional bases, followed by the three
// parts of the expected answer.
struct Answer {
    const char16_t* text;
    std::optional<double> previous;
    // Base for a line that starts with an operator; it is preferred to previous when both are set.
    std::optional<double> clipboard;
    const char16_t* display;
    // Rounded to ten decimals and grouped, so it can be shorter than value: 2^50% is copied as
    // 1.4142135624.
    const char16_t* copy;
    // Compared with a tolerance of a few last bits, so exact rounding needs its own test.
    double value;
};

std::optional<CalculatorResult> evaluate(const char16_t* text, std::optional<double> previous = std::nullopt,
    std::optional<double> clipboard = std::nullopt)
{
    return ExpressionCalculator::evaluate(QString::fromUtf16(text), previous, clipboard);
}

} // namespace

TEST(ExpressionCalculator, ArithmeticAnswers)
{
    const std::nullopt_t none = std::nullopt;
    // A percent directly after plus or minus is a share of what stands to its left: 200+10% is 200
    // + 20 = 220. Inside a product it is a plain hundredth, so 200*10% is 20 and 200+2*5% is 200 +
    // 0.1. Powers group from the right, 2^3^2 being 2^9 = 512, and bind before a leading minus, so
    // -2^2 is -4. The display loses typed thousands separators, while a base put in for ans or
    // before an operator is shown grouped.
    const Answer answers[] = {
        { u"1+2*3", none, none, u"1+2 × 3", u"7", 7 },
        { u"(1+2)*3", none, none, u"(1+2) × 3", u"9", 9 },
        { u"10/4", none, none, u"10 ÷ 4", u"2.5", 2.5 },
        { u"2^3^2", none, none, u"2^3^2", u"512", 512 },
        { u"-2^2", none, none, u"-2^2", u"-4", -4 },
        { u"2^-1", none, none, u"2^-1", u"0.5", 0.5 },
        { u"0.1+0.2", none, none, u"0.1+0.2", u"0.3", 0.3 },
        { u"1/3", none, none, u"1 ÷ 3", u"0.3333333333", 0.3333333333 },
        { u"0.00001*3", none, none, u"0.00001 × 3", u"0.00003", 0.00001 * 3 },
        { u"1234567*1", none, none, u"1234567 × 1", u"1,234,567", 1234567 },
        { u"200+10%", none, none, u"200+10%", u"220", 220 },
        { u"200-10%", none, none, u"200-10%", u"180", 180 },
        { u"200*10%", none, none, u"200 × 10%", u"20", 20 },
        { u"10%+5", none, none, u"10%+5", u"5.1", 5.1 },
        { u"-50%", none, none, u"-50%", u"-0.5", -0.5 },
        { u"200+2*5%", none, none, u"200+2 × 5%", u"200.1", 200.1 },
        { u"20% of 50", none, none, u"20% of 50", u"10", 10 },
        { u"20%of50", none, none, u"20%of50", u"10", 10 },
        { u"20%of50+10", none, none, u"20%of50+10", u"12", 12 },
        { u"50的20%", none, none, u"20% of 50", u"10", 10 },
        { u"2^50%", none, none, u"2^50%", u"1.4142135624", 1.4142135624 },
        { u"50%^2", none, none, u"50%^2", u"0.25", 0.25 },
        { u"100+-5", none, none, u"100+-5", u"95", 95 },
        { u"1,234+1", none, none, u"1234+1", u"1,235", 1235 },
        { u"1,2,345+1", none, none, u"12345+1", u"12,346", 12346 },
        { u"10-5", none, none, u"10-5", u"5", 5 },
        { u"3 4+1", none, none, u"3 4+1", u"35", 35 },
        { u"  7 * 6\t", none, none, u"7 × 6", u"42", 42 },
        { u"2×3", none, none, u"2 × 3", u"6", 6 },
        { u"6÷3", none, none, u"6 ÷ 3", u"2", 2 },
        { u"（1＋2）×3", none, none, u"(1+2) × 3", u"9", 9 },
        { u"5－3", none, none, u"5-3", u"2", 2 },
        { u"7\u22122", none, none, u"7-2", u"5", 5 },
        { u"10^9*1000", none, none, u"10^9 × 1000", u"1,000,000,000,000", 1e12 },
        { u"ANS+1", 2, none, u"2+1", u"3", 3 },
        { u"Ans+1", 2, none, u"2+1", u"3", 3 },
        { u"ans*2", 1234.5, none, u"1,234.5 × 2", u"2,469", 2469 },
        { u"ans*ans", -3, none, u"-3 × -3", u"9", 9 },
        // Continuations: the clipboard number wins over the previous result.
        { u"+5", 3, none, u"3 +5", u"8", 8 },
        { u"+5", 3, 10, u"10 +5", u"15", 15 },
        { u"+10%", 200, none, u"200 +10%", u"220", 220 },
        { u"*10%", 200, none, u"200 × 10%", u"20", 20 },
        { u"/4", 1234567, none, u"1,234,567 ÷ 4", u"308,641.75", 308641.75 },
        { u"*2", -5, none, u"-5 × 2", u"-10", -10 },
        // The base goes in front without parentheses, so the power binds before its sign.
        { u"^2", -5, none, u"-5 ^2", u"-25", -25 },
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(QString::fromUtf16(answer.text).toStdString());
        expectAnswer(evaluate(answer.text, answer.previous, answer.clipboard),
            CalculatorResult::Kind::arithmetic, answer.display, answer.copy, answer.value);
    }
}

// These checks compare exactly, because the rounding changes the value itself and not just its
// text: 0.1+0.2 must be the double 0.3, not 0.30000000000000004. At 0.00032 the result is still
// rounded; at 0.00003 it stays as computed.
TEST(ExpressionCalculator, RoundsToTenDecimalsOnlyFromOneTenThousandth)
{
    EXPECT_EQ(evaluate(u"0.1+0.2")->value, 0.3);
    EXPECT_EQ(evaluate(u"1000.1+0.2")->value, 1000.3);
    EXPECT_EQ(evaluate(u"0.0001*3+0.00002")->value, 0.00032);
    EXPECT_EQ(evaluate(u"0.00001*3")->value, 0.00001 * 3);
    // Shows that the check above can tell the two apart: if the product equalled 0.00003, a
    // rounded result would pass there too.
    EXPECT_NE(0.00001 * 3, 0.00003);
}

TEST(ExpressionCalculator, UnusableLinesGiveNoAnswer)
{
    // A lone number is no calculation, even with a sign, a percent or parentheses, and neither is
    // ans alone. Lines that look like dates, such as 2024-01-15 and 1-2-3, are refused although
    // 10-5 is answered. Results that are infinite or not real give nothing. In 1,23+1 the last
    // comma is followed by two digits, while 1,2,345 with three is accepted. A line break at the
    // end is refused, though a tab is not.
    const struct {
        const char16_t* text;
        std::optional<double> previous;
    } lines[] = {
        { u"", std::nullopt },
        { u" \t ", std::nullopt },
        { u"50%", std::nullopt },
        { u"-5", std::nullopt },
        { u"(3)", std::nullopt },
        { u"10^400", std::nullopt },
        { u"1/0", std::nullopt },
        { u"1/(2-2)", std::nullopt },
        { u"5%of1/0", std::nullopt },
        { u"0^-1", std::nullopt },
        { u"(-8)^(1/3)", std::nullopt },
        { u"100+-5%", std::nullopt },
        { u"1,23+1", std::nullopt },
        { u"2024-01-15", std::nullopt },
        { u"1-2-3", std::nullopt },
        { u"+5", std::nullopt },
        { u"ans+1", std::nullopt },
        { u"ans", 1234.5 },
        { u"+ans", 1 },
        { u"1e5", std::nullopt },
        { u"2x3", std::nullopt },
        { u"1+1\n", std::nullopt },
        { u"(1+2", std::nullopt },
        { u"1+", std::nullopt },
        { u"1.2.3+1", std::nullopt },
        { u".+1", std::nullopt },
        { u"1+2)", std::nullopt },
        { u"1 + 2 =", std::nullopt },
        { u"１+２", std::nullopt },
        { u"*2", 1e20 },
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(QString::fromUtf16(line.text).toStdString());
        EXPECT_EQ(evaluate(line.text, line.previous), std::nullopt);
    }
}

TEST(ExpressionCalculator, EasterEggAnswersYouWithoutAValue)
{
    // The display drops inner spaces and the punctuation or line break at the end but keeps a
    // closing particle such as 啊 or 呢.
    const struct {
        const char16_t* text;
        const char16_t* display;
    } questions[] = {
        { u"世界上到底谁最帅啊？", u"世界上到底谁最帅啊" },
        { u"谁 最 帅", u"谁最帅" },
        { u"宇宙里谁最有魅力呢!!", u"宇宙里谁最有魅力呢" },
        { u"到底谁最聪明。\n", u"到底谁最聪明" },
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(QString::fromUtf16(question.text).toStdString());
        // Both bases are passed to show that they leave no trace: the answer has no value.
        EXPECT_EQ(evaluate(question.text, 1, 2),
            (CalculatorResult { QString::fromUtf16(question.display), u"你"_qs, std::nullopt,
                CalculatorResult::Kind::easterEgg }));
    }
    // Near misses of the accepted pattern: two closing particles, an adjective it does not know, a
    // missing 谁, punctuation alone, no adjective, and the two openings in reverse order.
    for (const char16_t* other : { u"谁最帅啊啊", u"谁最高", u"最帅", u"？！", u"谁最", u"到底世界上谁最帅" })
        EXPECT_EQ(evaluate(other), std::nullopt) << QString::fromUtf16(other).toStdString();
}

TEST(ExpressionCalculator, RecognisersAreTriedInOrder)
{
    // An amount with its trigger never reaches unit conversion or arithmetic.
    EXPECT_EQ(evaluate(u"大写 1+1"), std::nullopt);
    // Together with the line above this shows that the trigger decides the recogniser: a bad
    // amount ends there, a good one is answered as an amount.
    EXPECT_EQ(evaluate(u"大写 12")->kind, CalculatorResult::Kind::uppercaseAmount);
    EXPECT_EQ(evaluate(u"5 km in m")->kind, CalculatorResult::Kind::unitConversion);
    // A conversion that fails its categories falls through to arithmetic, which rejects it too.
    EXPECT_EQ(evaluate(u"1 km in kg"), std::nullopt);
}
