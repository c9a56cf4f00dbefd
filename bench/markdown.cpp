// Markdown pages and formulas: a 1 MiB document, formulas at each limit, and the inputs that would
// turn a backtracking implementation quadratic (long runs of one marker, many unclosed spans).
#include "core/markdown/MarkdownRenderer.h"
#include "core/markdown/MathMLRenderer.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Used as a count of UTF-16 units, so a document of this size takes 2 MiB in memory.
constexpr qsizetype mebibyte = 1 << 20;

QString repeatedTo(const QString& section, qsizetype size)
{
    QString document;
    // The loop overshoots by less than one section, and this leaves room for that: with a section
    // of 3 and a size of 8 it stops at 9, then cuts to 8. The section must not be empty, or the
    // loop would never end.
    document.reserve(size + section.size());
    while (document.size() < size)
        document += section;
    document.truncate(size);
    return document;
}

// Notes in prose: headings, paragraphs with every inline rule, lists, quotes, code and a formula
// now and then (about one per kilobyte).
QString proseDocument(qsizetype size)
{
    // The blank line at the end separates the copies, so that no paragraph runs on from one into
    // the next.
    return repeatedTo(
        QStringLiteral(
            "## Meeting notes\n\n"
            "We went through the **open issues** one by one and agreed on the _next steps_ for the release. "
            "The build now takes `cmake --build` about four minutes, down from seven, thanks to the "
            "[precompiled headers](https://example.com/docs/pch_notes) change. Everyone should rebase "
            "before Friday; conflicts in *generated* files can be resolved by regenerating them.\n"
            "Costs grow roughly as $O(n \\log n)$ with the number of entries, which is fine for now.\n\n"
            "> Remember: the \"freeze\" starts on the 14th & lasts a week.\n\n"
            "- Update the changelog\n- Check the translations\n- Tag the release candidate\n\n"
            "1. Build\n2. Test\n3. Publish\n\n"
            "```\nfor (auto& entry : entries) { process(entry); }\n```\n\n"
            "Questions go to the usual channel; answers within a day are appreciated. "
            "Remaining items are tracked in the board under the label __release__.\n\n"),
        size);
}

// Lecture notes where every paragraph has formulas: about five per 560 bytes, inline and display.
QString formulaDenseDocument(qsizetype size)
{
    return repeatedTo(
        QStringLiteral("# Notes on series\n\n"
                       "Plain text with **strong**, *emphasis*, __more__, _this_, `code <b>` and a "
                       "[link](https://example.com/a_b) plus $x^2 + y_i = \\frac{1}{2}$ inline.\n"
                       "A second line of the same paragraph with \"quotes\" & ampersands.\n\n"
                       "> A quoted remark\n> that continues.\n\n"
                       "- first item with $\\alpha$\n- second *item*\n+ third\n\n"
                       "1. one\n2. two\n\n"
                       "```cpp\nint main() { return a < b; }\n```\n\n"
                       "$$\n\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}\n$$\n\n"
                       "$$\\int_0^1 \\sqrt{x}\\,dx$$\n\n"),
        size);
}

void renderPage(benchmark::State& state, const QString& markdown)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MarkdownRenderer::renderDocument(markdown, MathMLRenderer::render, MathMLRenderer::stylesheet()));
    // Counted in UTF-16 units, not in bytes of memory, which matters when comparing this rate with
    // those of the clipboard transforms.
    state.SetBytesProcessed(state.iterations() * markdown.size());
}

void renderFormula(benchmark::State& state, const QString& source, bool expectRendered)
{
    // One untimed render confirms that the formula is accepted or rejected as the caller expects.
    // After SkipWithError the loop below does not run, so a changed limit shows up as an error and
    // not as a misleading time.
    if (MathMLRenderer::render(source, true).has_value() != expectRendered)
        state.SkipWithError("unexpected result");
    for (auto _ : state)
        benchmark::DoNotOptimize(MathMLRenderer::render(source, true));
}

void BM_ProseDocument1MiB(benchmark::State& state)
{
    renderPage(state, proseDocument(mebibyte));
}
BENCHMARK(BM_ProseDocument1MiB)->Unit(benchmark::kMillisecond);

void BM_FormulaDenseDocument1MiB(benchmark::State& state)
{
    renderPage(state, formulaDenseDocument(mebibyte));
}
BENCHMARK(BM_FormulaDenseDocument1MiB)->Unit(benchmark::kMillisecond);

// One mebibyte of a single repeated pattern, each on one line or as one line per repetition.
void BM_PathologicalMiB(benchmark::State& state, const QString& unit)
{
    // Rounds down to whole repetitions: "[a](" fits exactly 262,144 times, "**a" 349,525 times,
    // one unit short of the full size.
    renderPage(state, unit.repeated(mebibyte / unit.size()));
}
BENCHMARK_CAPTURE(BM_PathologicalMiB, open_brackets, QStringLiteral("["))->Unit(benchmark::kMillisecond);
// No link ever closes, so a search for the closing parenthesis that started afresh at each opener
// would read to the end 262,144 times.
BENCHMARK_CAPTURE(BM_PathologicalMiB, unclosed_links, QStringLiteral("[a]("))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, asterisks, QStringLiteral("*"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, strong_openers, QStringLiteral("**a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, underscores, QStringLiteral("_"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, backticks, QStringLiteral("`"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, dollars, QStringLiteral("$"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, inline_formulas, QStringLiteral("$x$"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, quote_markers, QStringLiteral(">"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, number_signs, QStringLiteral("#"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, empty_lines, QStringLiteral("\n"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, list_items, QStringLiteral("- a\n"))->Unit(benchmark::kMillisecond);
// No blank line comes between them, so all 524,288 lines belong to one paragraph.
BENCHMARK_CAPTURE(BM_PathologicalMiB, paragraph_lines, QStringLiteral("a\n"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathologicalMiB, unclosed_fence, QStringLiteral("```\n"))->Unit(benchmark::kMillisecond);
// These are 349,525 fences, an odd number, so when they are paired off the last one is left open.
BENCHMARK_CAPTURE(BM_PathologicalMiB, formula_fences, QStringLiteral("$$\n"))->Unit(benchmark::kMillisecond);

void BM_FormulaAtNodeLimit(benchmark::State& state)
{
    // Each letter counts as one node, so this run just fits; BM_FormulaOverNodeLimit adds one
    // letter and expects a refusal. Both numbers have to follow the limit in MathMLRenderer.
    renderFormula(state, QString(2048, u'a'), true);
}
BENCHMARK(BM_FormulaAtNodeLimit)->Unit(benchmark::kMicrosecond);

void BM_FormulaOverNodeLimit(benchmark::State& state)
{
    renderFormula(state, QString(2049, u'a'), false);
}
BENCHMARK(BM_FormulaOverNodeLimit)->Unit(benchmark::kMicrosecond);

void BM_FormulaAtDepthLimit(benchmark::State& state)
{
    // The braces nest around a tiny formula, so the source stays far below the length limit and it
    // is the depth that is tested.
    renderFormula(state, QString(64, u'{') + u"x^2" + QString(64, u'}'), true);
}
BENCHMARK(BM_FormulaAtDepthLimit)->Unit(benchmark::kMicrosecond);

// Each fraction with its plus sign takes 12 characters and 6 nodes, so 341 copies are the most
// that fit: 342 would need 2,052 nodes, over the 2,048 allowed.
void BM_FormulaAtLengthLimit(benchmark::State& state)
{
    // 4,092 characters of fractions: 2,046 nodes, just under both limits.
    renderFormula(state, QStringLiteral("\\frac{a}{b}+").repeated(341), true);
}
BENCHMARK(BM_FormulaAtLengthLimit)->Unit(benchmark::kMicrosecond);

void BM_FormulaTenMiBRejected(benchmark::State& state)
{
    // The string is built once, outside the timing, so what is measured is how soon the renderer
    // gives up on 10,485,760 characters.
    renderFormula(state, QString(10 * mebibyte, u'x'), false);
}
BENCHMARK(BM_FormulaTenMiBRejected)->Unit(benchmark::kMicrosecond);

} // namespace
