#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// One answer of the calculator: the question as shown, the answer as shown and copied, and the
// number callers keep as their next previous result.
struct CalculatorResult {
    // Which recogniser produced the answer.
    enum class Kind { arithmetic, unitConversion, uppercaseAmount, easterEgg };

    QString expressionDisplay;
    QString copyText;
    std::optional<double> value; // absent for the easter egg
    Kind kind = Kind::arithmetic;

    friend bool operator==(const CalculatorResult&, const CalculatorResult&) = default;
};

} // namespace quorvel
