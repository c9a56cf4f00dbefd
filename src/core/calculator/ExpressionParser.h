#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quorvel {

// Recursive descent over a prepared arithmetic expression: only the characters an expression
// may contain, spaces already removed. Every parse step gives a number or failure; division
// by zero, a negative percentage after "+" or "-" and nesting beyond maxDepth fail the whole
// parse. The position only moves forward, except where percent-of gives up and restores it.
class ExpressionParser {
public:
    // Deeper nesting (parentheses, signs, powers, percent-of chains) is no expression anyone
    // types; refusing it keeps hostile input from exhausting the stack.
    static constexpr int maxDepth = 100;

    explicit ExpressionParser(std::string characters);

    std::optional<double> parseExpression();
    bool isAtEnd() const { return position_ >= characters_.size(); }

private:
    struct TrackedTerm {
        double value;
        bool isPercentage;
    };

    std::optional<double> parsePercentOf();
    std::optional<double> parseTerm();
    std::optional<TrackedTerm> parseTermTrackingPercent();
    std::optional<double> parseUnary();
    std::optional<double> parseFactor();
    std::optional<double> parsePrimary();
    std::optional<double> parseNumber();

    class Nesting;

    bool consume(char c);
    bool nextIs(char c) const { return position_ < characters_.size() && characters_[position_] == c; }
    std::nullopt_t abandon();

    std::string characters_;
    std::size_t position_ = 0;
    // Operator characters consumed so far: tells in constant time whether a term was a bare
    // percentage. Restored together with the position.
    std::size_t operatorsConsumed_ = 0;
    int depth_ = 0;
    bool abandoned_ = false;
};

} // namespace quorvel
