#pragma once

#include "core/calculator/CalculatorResult.h"

#include <QString>

#include <optional>

namespace quorvel {

// Turns one typed line into at most one answer: the easter egg, an upper-case amount, a unit
// conversion or arithmetic, tried in that order. Pure: it keeps nothing between calls, and an
// unusable line simply gives no answer.
class ExpressionCalculator {
public:
    // previousResult: the last value the user committed on the calling surface;
    // clipboardNumber: a number the caller read from the clipboard. A line that starts with
    // "+", "*", "/" or "^" continues from the clipboard number, else from the previous result.
    static std::optional<CalculatorResult> evaluate(
        const QString& text, std::optional<double> previousResult, std::optional<double> clipboardNumber);

private:
    static std::optional<CalculatorResult> evaluateArithmetic(
        const QString& text, std::optional<double> previousResult, std::optional<double> clipboardNumber);
    static QString normalizeOperators(const QString& text);
    static bool looksLikeExpression(const QString& expression);
    static QString displayExpression(const QString& normalized, const std::optional<QString>& leadingOperand,
        std::optional<double> previousResult);
};

} // namespace quorvel
