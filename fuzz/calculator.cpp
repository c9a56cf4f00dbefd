// Feeds arbitrary text to the calculator: it must never crash or hang, and any answer it gives
// must be whole: a question, an answer and, except for the easter egg, a finite value.
#include "core/calculator/ExpressionCalculator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    // The first byte picks which numbers the caller passes along, the first eight after it the
    // previous result when one is passed.
    if (size < 1 + sizeof(double))
        return 0;
    const uint8_t callers = data[0];
    double previous = 0;
    std::memcpy(&previous, data + 1, sizeof previous);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1 + sizeof previous),
        static_cast<qsizetype>(size - 1 - sizeof previous));

    const std::optional<double> previousResult = (callers & 1) ? std::optional(previous) : std::nullopt;
    const std::optional<double> clipboardNumber = (callers & 2) ? std::optional(previous * 2) : std::nullopt;
    const std::optional<CalculatorResult> result
        = ExpressionCalculator::evaluate(text, previousResult, clipboardNumber);
    if (!result)
        return 0;
    const bool isEasterEgg = result->kind == CalculatorResult::Kind::easterEgg;
    if (result->expressionDisplay.isEmpty() || result->copyText.isEmpty()
        || isEasterEgg == result->value.has_value())
        std::abort();
    if (result->value && !std::isfinite(*result->value))
        std::abort();
    return 0;
}
