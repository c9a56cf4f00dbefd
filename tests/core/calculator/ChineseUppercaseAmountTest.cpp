/*
 * Checks how amounts of money are written in Chinese financial numerals. Most tests send a line
 * with the trigger word 大写 through ExpressionCalculator::evaluate, which covers reading, rounding
 * and writing together. The last test calls ChineseUppercaseAmount::format directly, because its
 * upper limit lies beyond what a typed line can reach.
 */
#include "core/calculator/ChineseUppercaseAmount.h"
#include "core/calculator/ExpressionCalculator.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;

namespace {

std::optional<CalculatorResult> amount(const QString& text)
{
    return ExpressionCalculator::evaluate(text, std::nullopt, std::nullopt);
}

// One line and the whole answer it must give: display is the tidied amount followed by the
// trigger, and uppercase is the text to copy.
struct Written {
    const char16_t* text;
    const char16_t* display;
    const char16_t* uppercase;
    // The amount after rounding to two decimals, so 1.01 for a typed 1.005.
    double yuan;
};

void expectWritten(const Written& written)
{
    SCOPED_TRACE(QString::fromUtf16(written.text).toStdString());
    const std::optional<CalculatorResult> result = amount(QString::fromUtf16(written.text));
    ASSERT_TRUE(result);
    // Compares the complete result, kind and value included; expectUppercase looks at the copied
    // text alone.
    EXPECT_EQ(*result,
        (CalculatorResult { QString::fromUtf16(written.display), QString::fromUtf16(written.uppercase),
            written.yuan, CalculatorResult::Kind::uppercaseAmount }));
}

void expectUppercase(const QString& line, const char16_t* uppercase)
{
    SCOPED_TRACE(line.toStdString());
    const std::optional<CalculatorResult> result = amount(line);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copyText, QString::fromUtf16(uppercase));
}

} // namespace

TEST(ChineseUppercaseAmount, Amounts)
{
    // Rounding follows the typed decimals: 1.005 gives 1.01 although the nearest double lies just
    // below 1.005. The display has two decimals or none, and 整 closes whole yuan only. A zero
    // before the fen is written after yuan, as in 1.05, but not in 0.05. The last row has fourteen
    // integer digits and is accepted even though it rounds up to 100,000,000,000,000, which is
    // refused when typed.
    const Written amounts[] = {
        { u"1234.56 大写", u"1,234.56 大写", u"壹仟贰佰叁拾肆元伍角陆分", 1234.56 },
        { u"大写 1,234.56", u"1,234.56 大写", u"壹仟贰佰叁拾肆元伍角陆分", 1234.56 },
        { u"大写 0", u"0 大写", u"零元整", 0 },
        { u"大写 .", u"0 大写", u"零元整", 0 },
        { u"大写 12.", u"12 大写", u"壹拾贰元整", 12 },
        { u"大写 0.5", u"0.50 大写", u"伍角", 0.5 },
        { u"大写 0.05", u"0.05 大写", u"伍分", 0.05 },
        { u"大写 0.55", u"0.55 大写", u"伍角伍分", 0.55 },
        { u"大写 1.05", u"1.05 大写", u"壹元零伍分", 1.05 },
        { u"大写 1.5", u"1.50 大写", u"壹元伍角", 1.5 },
        { u"大写 1", u"1 大写", u"壹元整", 1 },
        { u"大写 1.005", u"1.01 大写", u"壹元零壹分", 1.01 },
        { u"大写 1.0049", u"1 大写", u"壹元整", 1 },
        { u"大写 0.995", u"1 大写", u"壹元整", 1 },
        { u"大写 12,345.678", u"12,345.68 大写", u"壹万贰仟叁佰肆拾伍元陆角捌分", 12345.68 },
        { u"大写 007", u"7 大写", u"柒元整", 7 },
        { u"大写 1，000", u"1,000 大写", u"壹仟元整", 1000 },
        { u"\u3000大写\t8\u3000", u"8 大写", u"捌元整", 8 },
        { u"大写 99999999999999.99", u"99,999,999,999,999.99 大写",
            u"玖拾玖万亿玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分", 99999999999999.99 },
        { u"大写 99999999999999.995", u"100,000,000,000,000 大写", u"壹佰万亿元整", 1e14 },
    };
    for (const Written& written : amounts)
        expectWritten(written);
}

TEST(ChineseUppercaseAmount, ZerosInsideAndBetweenGroups)
{
    // Digits are written in groups of four. A lower group under 1000 gets a 零 in front: 100500
    // splits into 10 and 0500 and reads 壹拾万零伍佰. A group that starts with a nonzero digit gets
    // none, even after an empty group: 100001000 splits into 1, 0000 and 1000 and reads 壹亿壹仟.
    const struct {
        const char16_t* yuan;
        const char16_t* uppercase;
    } numbers[] = {
        { u"101", u"壹佰零壹元整" },
        { u"110", u"壹佰壹拾元整" },
        { u"1010", u"壹仟零壹拾元整" },
        { u"10001", u"壹万零壹元整" },
        { u"100500", u"壹拾万零伍佰元整" },
        { u"10000010", u"壹仟万零壹拾元整" },
        { u"1000000001", u"壹拾亿零壹元整" },
        { u"100001000", u"壹亿壹仟元整" },
        { u"10", u"壹拾元整" },
        { u"1000000000000", u"壹万亿元整" },
        { u"20000300", u"贰仟万零叁佰元整" },
    };
    for (const auto& number : numbers)
        expectUppercase(u"大写 " + QString::fromUtf16(number.yuan), number.uppercase);
}

// The forms the rules for filling in Chinese bills and settlement vouchers give as correct.
TEST(ChineseUppercaseAmount, MatchesStandardFinancialWriting)
{
    // The trigger follows the amount here without a space, and 1409.50 ends at 伍角 with no 整 after
    // it.
    const struct {
        const char16_t* amount;
        const char16_t* uppercase;
    } references[] = {
        { u"1409.50", u"壹仟肆佰零玖元伍角" },
        { u"6007.14", u"陆仟零柒元壹角肆分" },
        { u"1680.32", u"壹仟陆佰捌拾元叁角贰分" },
        { u"1004.56", u"壹仟零肆元伍角陆分" },
        { u"16409.02", u"壹万陆仟肆佰零玖元零贰分" },
        { u"325.04", u"叁佰贰拾伍元零肆分" },
        { u"1004.05", u"壹仟零肆元零伍分" },
    };
    for (const auto& reference : references)
        expectUppercase(QString::fromUtf16(reference.amount) + u"大写", reference.uppercase);
}

TEST(ChineseUppercaseAmount, UnusableAmountsGiveNoAnswer)
{
    // 100000000000000 has fifteen integer digits, one more than a typed amount may have. 1234.56
    // has neither a trigger nor an operator, so arithmetic does not take it either.
    for (const char16_t* text : { u"大写", u"大写 -5", u"大写 ¥100", u"100元大写", u"大写 1.2.3",
             u"大写 １００", u"大写 100000000000000", u"大写 1 000", u"1234.56", u"大写 0x10" }) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(amount(QString::fromUtf16(text)), std::nullopt);
    }
}

TEST(ChineseUppercaseAmount, FormatRefusesWhatItCannotWrite)
{
    // The argument counts hundredths of a yuan, so the eighteen nines below stand for
    // 9,999,999,999,999,999 yuan and 99 fen.
    EXPECT_EQ(ChineseUppercaseAmount::format(-1), std::nullopt);
    EXPECT_EQ(ChineseUppercaseAmount::format(0), u"零元整"_qs);
    // Four groups of four digits reach 10^16 - 1 yuan; beyond, no group unit is left.
    EXPECT_EQ(ChineseUppercaseAmount::format(999'999'999'999'999'999),
        u"玖仟玖佰玖拾玖万亿玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_qs);
    // One hundredth more than the largest amount is 10^16 yuan, which has seventeen digits and
    // would need a fifth group.
    EXPECT_EQ(ChineseUppercaseAmount::format(1'000'000'000'000'000'000), std::nullopt);
    EXPECT_EQ(ChineseUppercaseAmount::format(std::numeric_limits<std::int64_t>::max()), std::nullopt);
}
