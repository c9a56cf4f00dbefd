// What one keystroke costs: the calculator evaluates the whole line on every change, on the
// main thread.
#include "core/calculator/ExpressionCalculator.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// The text is converted once, outside the loop, so only evaluate is timed. The line must end in a
// null character, as the literals below do.
void evaluateLine(benchmark::State& state, const char16_t* line, std::optional<double> previousResult)
{
    const QString text = QString::fromUtf16(line);
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvel::ExpressionCalculator::evaluate(text, previousResult, std::nullopt));
}

} // namespace

BENCHMARK_CAPTURE(evaluateLine, arithmetic, u"(12.5+7.5)*3/4-2^3", std::nullopt);
BENCHMARK_CAPTURE(evaluateLine, percentage, u"1,299.99-15%", std::nullopt);
// Starts with an operator, so it needs the previous result: 1234.5 times 1.08 is 1333.26. The
// other lines pass none.
BENCHMARK_CAPTURE(evaluateLine, continuation, u"*1.08", 1234.5);
BENCHMARK_CAPTURE(evaluateLine, unitConversion, u"98.6 华氏度 到 摄氏度", std::nullopt);
BENCHMARK_CAPTURE(evaluateLine, uppercaseAmount, u"大写 1,234,567.89", std::nullopt);
BENCHMARK_CAPTURE(evaluateLine, easterEgg, u"世界上到底谁最帅啊？", std::nullopt);
// Ordinary words, to time a line that is no calculation.
BENCHMARK_CAPTURE(evaluateLine, noAnswer, u"firefox private window", std::nullopt);
