/*
 * Evaluates an arithmetic string while reading it, with no tree in between: sums call products,
 * products call signed factors, and factors call parentheses or plain numbers. The steps share one
 * position, which each moves past what it has read. Failure travels up as an empty optional, and
 * the abandoned flag also keeps parseExpression from trying the plain reading after a percent-of
 * attempt. A parse can succeed with characters left over, so the caller has to check isAtEnd after
 * parseExpression.
 */
#include "core/calculator/ExpressionParser.h"

#include "core/calculator/CalculatorText.h"

#include <cmath>

namespace quorvel {

namespace {

bool isOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '%';
}

bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

} // namespace

// One level of nesting for as long as it lives; entering too deep abandons the parse.
class ExpressionParser::Nesting {
public:
    explicit Nesting(ExpressionParser& parser)
        : parser_(parser)
    {
        // The count goes up even when the limit is passed, because the destructor takes it down in
        // either case. A bare number sits at depth 1, "((1))" at depth 3.
        if (++parser_.depth_ > maxDepth)
            parser_.abandon();
    }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    ExpressionParser& parser_;
};

ExpressionParser::ExpressionParser(std::string characters)
    : characters_(std::move(characters))
{
}

std::optional<double> ExpressionParser::parseExpression()
{
    if (const std::optional<double> percentOf = parsePercentOf())
        return percentOf;
    if (abandoned_)
        return std::nullopt;

    std::optional<double> value = parseTerm();
    if (!value)
        return std::nullopt;
    for (;;) {
        const bool adding = consume('+');
        if (!adding && !consume('-'))
            return value;
        const std::optional<TrackedTerm> term = parseTermTrackingPercent();
        if (!term)
            return std::nullopt;
        if (term->isPercentage) {
            // The term arrives already divided by 100, so 0.1 becomes 10 again: "100+10%" is 100 *
            // 1.1 = 110 and "100-10%" is 100 * 0.9 = 90.
            const double percent = term->value * 100;
            *value *= adding ? percent / 100 + 1 : percent / -100 + 1;
        } else {
            *value = adding ? *value + term->value : *value - term->value;
        }
    }
}

// The right side is a whole expression, so "10%of50+50" is 10% of 100, which is 10. When the
// pattern does not fit, position and operator count are rewound together and parseTerm reads the
// same characters afresh.
std::optional<double> ExpressionParser::parsePercentOf()
{
    const std::size_t start = position_;
    const std::size_t operatorsBefore = operatorsConsumed_;
    const auto giveUp = [this, start, operatorsBefore] {
        position_ = start;
        operatorsConsumed_ = operatorsBefore;
        return std::nullopt;
    };
    const std::optional<double> share = parseNumber();
    if (!share || !consume('%') || !consume('o') || !consume('f'))
        return giveUp();
    // A chain such as "1%of1%of1" recurses from here without passing parseUnary, so it has to be
    // counted here.
    const Nesting nesting(*this);
    const std::optional<double> whole = abandoned_ ? std::nullopt : parseExpression();
    if (!whole)
        return giveUp();
    return *share * *whole / 100;
}

// "5%" consumes one operator and qualifies, while "2*5%" consumes two and "(5%)" ends in ")", so
// both are added as plain numbers. Looking at the previous character is in range because a "+" or
// "-" was consumed before the call.
std::optional<ExpressionParser::TrackedTerm> ExpressionParser::parseTermTrackingPercent()
{
    // "100+-5%" reads as neither a percentage of 100 nor a plain term; refuse it.
    const std::size_t start = position_;
    const std::size_t operatorsBefore = operatorsConsumed_;
    if (consume('-')) {
        if (parseNumber() && nextIs('%'))
            return abandon();
        // "100+-5" gets here: after the rewind parseTerm reads the sign again and the sum is 95.
        position_ = start;
        operatorsConsumed_ = operatorsBefore;
    }

    const std::optional<double> value = parseTerm();
    if (!value)
        return std::nullopt;
    // A percentage of the running value only when the final "%" is the term's one operator.
    const bool isPercentage = characters_[position_ - 1] == '%' && operatorsConsumed_ - operatorsBefore == 1;
    return TrackedTerm { *value, isPercentage };
}

std::optional<double> ExpressionParser::parseTerm()
{
    std::optional<double> value = parseUnary();
    if (!value)
        return std::nullopt;
    for (;;) {
        const bool multiplying = consume('*');
        if (!multiplying && !consume('/'))
            return value;
        const std::optional<double> operand = parseUnary();
        if (!operand)
            return std::nullopt;
        if (multiplying) {
            *value *= *operand;
        } else {
            if (*operand == 0)
                return abandon();
            *value /= *operand;
        }
    }
}

// The sign is applied after parseFactor has taken any power, so "-2^2" is -4.
std::optional<double> ExpressionParser::parseUnary()
{
    const Nesting nesting(*this);
    if (abandoned_)
        return std::nullopt;
    if (consume('-')) {
        const std::optional<double> operand = parseUnary();
        return operand ? std::optional(-*operand) : std::nullopt;
    }
    return parseFactor();
}

std::optional<double> ExpressionParser::parseFactor()
{
    std::optional<double> value = parsePrimary();
    if (!value)
        return std::nullopt;
    for (;;) {
        if (consume('%')) {
            *value /= 100;
        } else if (consume('^')) {
            // Reading the exponent with parseUnary allows "2^-1" and groups powers to the right:
            // "2^3^2" is 2^9 = 512.
            const std::optional<double> exponent = parseUnary();
            return exponent ? std::optional(std::pow(*value, *exponent)) : std::nullopt;
        } else {
            return value;
        }
    }
}

std::optional<double> ExpressionParser::parsePrimary()
{
    if (consume('(')) {
        const std::optional<double> inner = parseExpression();
        return inner && consume(')') ? inner : std::nullopt;
    }
    return parseNumber();
}

std::optional<double> ExpressionParser::parseNumber()
{
    std::size_t end = position_;
    while (end < characters_.size() && isNumberCharacter(characters_[end]))
        ++end;
    const std::optional<double> number
        = CalculatorText::readDecimal(std::string_view(characters_).substr(position_, end - position_));
    if (number)
        position_ = end;
    return number;
}

bool ExpressionParser::consume(char c)
{
    if (!nextIs(c))
        return false;
    ++position_;
    if (isOperator(c))
        ++operatorsConsumed_;
    return true;
}

std::nullopt_t ExpressionParser::abandon()
{
    abandoned_ = true;
    return std::nullopt;
}

} // namespace quorvel
