#pragma once

#include <QString>

namespace quorvel {

// How calculator numbers are written, independently of the user's locale.
class CalculatorFormat {
public:
    // For display and copying: "," between groups of three, at most ten fraction digits
    // (halves to even), no trailing zeros, "." as decimal point.
    static QString number(double value);
    // For feeding a number back into the expression parser: whole numbers below 1e15 as plain
    // integer digits, everything else as the shortest text that reads back as the same number.
    static QString plainNumber(double value);

private:
    static QString shortestText(double value);
};

} // namespace quorvel
