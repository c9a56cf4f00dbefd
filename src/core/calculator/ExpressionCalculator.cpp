/*
 * Answers a typed line by offering it to the specialised recognisers first and treating it as
 * arithmetic only if none takes it. The arithmetic path normalises the spelling, puts earlier
 * numbers in for a leading operator or "ans", filters out text that is not a calculation, and then
 * hands plain ASCII to ExpressionParser. Two texts run side by side, one in the parser's notation
 * and one for display, both derived from the normalised line. Earlier numbers come in as
 * arguments, so no state is kept here between calls.
 */
#include "core/calculator/ExpressionCalculator.h"

#include "core/calculator/CalculatorEasterEgg.h"
#include "core/calculator/CalculatorFormat.h"
#include "core/calculator/CalculatorText.h"
#include "core/calculator/ChineseUppercaseAmount.h"
#include "core/calculator/ExpressionParser.h"
#include "core/calculator/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace quorvel {

namespace {

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isOperator(char16_t c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^' || c == u'%';
}

bool containsOperator(QStringView text)
{
    return std::any_of(text.utf16(), text.utf16() + text.size(), isOperator);
}

bool isExpressionCharacter(char16_t c)
{
    // Letters are limited to those in "ans" and "of", and "," is missing, so a comma that is no
    // thousands separator rejects the line. Without the range test the cast could fold a character
    // such as U+0130 onto "0".
    static constexpr std::string_view allowed = "0123456789.+-*/%^() ansof";
    return c < 0x80 && allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// Removes every comma that stands between a digit and three digits. Dropping one comma can
// complete the one before it ("1,2,345" → "12345") and never spoils another, so one pass from
// the right removes exactly the commas that repeated left-to-right matching would.
QString withoutThousandsSeparators(const QString& text)
{
    if (!text.contains(u','))
        return text;
    const char16_t* in = QStringView(text).utf16();
    QString result(text.size(), Qt::Uninitialized);
    char16_t* const end = reinterpret_cast<char16_t*>(result.data()) + result.size();
    char16_t* out = end;
    int digitsAfter = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = in[i];
        // digitsAfter keeps counting across a dropped comma: in "1,234,567" it is 3 at the right
        // comma and 6 at the left one.
        if (c == u',' && i > 0 && isAsciiDigit(in[i - 1]) && digitsAfter >= 3)
            continue;
        digitsAfter = isAsciiDigit(c) ? digitsAfter + 1 : 0;
        *--out = c;
    }
    const qsizetype kept = end - out;
    // The kept text sits against the end of the buffer and has to move to the front before the
    // tail is cut.
    std::copy(out, end, reinterpret_cast<char16_t*>(result.data()));
    result.truncate(kept);
    return result;
}

// Digit groups joined by at least two hyphens: dates and telephone numbers, not subtractions.
bool isDateLike(QStringView text)
{
    int groups = 0;
    // Spaces matter here: "2024-01-15" is three digit groups, but "10 - 3 - 2" has groups with
    // blanks and stays a subtraction.
    for (const QStringView group : text.tokenize(u'-')) {
        if (group.isEmpty() || !std::all_of(group.utf16(), group.utf16() + group.size(), isAsciiDigit))
            return false;
        ++groups;
    }
    return groups >= 3;
}

char16_t normalizedOperator(char16_t c)
{
    switch (c) {
    case u'×':
        return u'*';
    case u'÷':
        return u'/';
    case u'\u2212':
        return u'-'; // minus sign
    case u'＋':
        return u'+';
    case u'－':
        return u'-';
    case u'（':
        return u'(';
    case u'）':
        return u')';
    case u'，':
        return u',';
    case u'％':
        return u'%';
    default:
        return c;
    }
}

} // namespace

std::optional<CalculatorResult> ExpressionCalculator::evaluate(
    const QString& text, std::optional<double> previousResult, std::optional<double> clipboardNumber)
{
    const QStringView trimmed = CalculatorText::trimmedHorizontally(text);
    const QString input = trimmed.size() == text.size() ? text : trimmed.toString();
    if (input.isEmpty())
        return std::nullopt;
    if (std::optional<CalculatorResult> result = CalculatorEasterEgg::parse(input))
        return result;
    if (std::optional<CalculatorResult> result = ChineseUppercaseAmount::parse(input))
        return result;
    if (std::optional<CalculatorResult> result = UnitConversion::parse(input))
        return result;
    return evaluateArithmetic(input, previousResult, clipboardNumber);
}

std::optional<CalculatorResult> ExpressionCalculator::evaluateArithmetic(
    const QString& text, std::optional<double> previousResult, std::optional<double> clipboardNumber)
{
    const QString normalized = normalizeOperators(text);
    const QString previousMarker = u"ans"_qs;
    std::optional<QString> leadingOperand;
    QString expression = normalized;
    if (!normalized.isEmpty() && QStringView(u"+*/^").contains(normalized.front())) {
        // The clipboard number wins over the previous result. "-" is not in the list above, since
        // "-5+3" already starts with a number of its own.
        const std::optional<double> base = clipboardNumber ? clipboardNumber : previousResult;
        if (!base)
            return std::nullopt;
        // The grouped form is for display; the parser gets plain digits because commas are not
        // allowed there: 1200 and "*2" show as "1,200 × 2" but are evaluated as "1200*2".
        leadingOperand = CalculatorFormat::number(*base);
        expression = CalculatorFormat::plainNumber(*base) + normalized;
    } else if (normalized.contains(previousMarker)) {
        if (!previousResult)
            return std::nullopt;
        // Parentheses keep a negative result together: with -3, "5-ans" becomes "5-(-3)".
        const QString previous = u'(' + CalculatorFormat::plainNumber(*previousResult) + u')';
        expression = CalculatorText::replacedAll(expression, previousMarker, previous);
    }
    // This also stops numbers that plainNumber writes with an exponent, since "e" is not an
    // allowed character.
    if (!looksLikeExpression(expression))
        return std::nullopt;

    // Only ASCII is left after the check above.
    const QStringView checked = expression;
    std::string characters(checked.size(), '\0');
    characters.erase(
        std::remove_copy(checked.utf16(), checked.utf16() + checked.size(), characters.begin(), u' '),
        characters.end());
    ExpressionParser parser(std::move(characters));
    const std::optional<double> parsed = parser.parseExpression();
    // A parse that stops early, or a result that is infinite or not a number, gives no answer.
    if (!parsed || !parser.isAtEnd() || !std::isfinite(*parsed))
        return std::nullopt;

    // Below 800000 the scaled value stays under 8e15, less than 2^53, where doubles still
    // represent whole numbers exactly.
    double value = *parsed;
    // Ten decimals hide binary artefacts such as 0.1 + 0.2 = 0.30000000000000004 without
    // wiping out tiny values or disturbing the digits of large ones.
    if (std::fabs(value) >= 1e-4 && std::fabs(value) < 800000)
        value = std::round(value * 1e10) / 1e10;
    return CalculatorResult { displayExpression(normalized, leadingOperand, previousResult),
        CalculatorFormat::number(value), value, CalculatorResult::Kind::arithmetic };
}

QString ExpressionCalculator::normalizeOperators(const QString& text)
{
    // One pass instead of one replacement per pair gives the same text: no replacement can
    // create or spoil another's match.
    const char16_t* in = QStringView(text).utf16();
    const qsizetype size = text.size();
    // Each step writes at most as many units as it reads, so the input's length is enough room.
    QString result(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        const QStringView rest(in + i, size - i);
        if (in[i] == u'A' && (rest.startsWith(u"ANS") || rest.startsWith(u"Ans"))) {
            *out++ = u'a';
            *out++ = u'n';
            *out++ = u's';
            i += 2;
        } else {
            *out++ = normalizedOperator(in[i]);
        }
    }
    result.truncate(out - reinterpret_cast<const char16_t*>(result.constData()));
    // Must follow the loop, which turns the full-width comma into ",".
    result = withoutThousandsSeparators(result);

    // "200的15%" ("15% of 200") reads as the percent-of form.
    const qsizetype of = result.indexOf(u'的');
    if (of >= 0 && result.endsWith(u'%'))
        result = result.sliced(of + 1) + u" of " + result.first(of);
    // The swap can bring inner blanks to the edges: "200 的 15%" becomes " 15% of 200 ".
    return CalculatorText::trimmedHorizontally(result).toString();
}

bool ExpressionCalculator::looksLikeExpression(const QString& expression)
{
    const char16_t* const begin = QStringView(expression).utf16();
    const char16_t* const end = begin + expression.size();
    if (!std::all_of(begin, end, isExpressionCharacter))
        return false;
    // Text without a digit is refused; past this check firstDigit + 1 is a valid start for the
    // slice in the return below.
    const qsizetype firstDigit = std::find_if(begin, end, isAsciiDigit) - begin;
    if (firstDigit == expression.size())
        return false;

    const bool hasPercentOf = expression.contains(u" of ");
    // A lone percentage such as "50%" is a figure, not a question.
    if (expression.endsWith(u'%') && !containsOperator(QStringView(expression).chopped(1)) && !hasPercentOf)
        return false;
    if (isDateLike(expression))
        return false;
    // "-5" and "(3)" have nothing to compute.
    return hasPercentOf || containsOperator(QStringView(expression).sliced(firstDigit + 1));
}

QString ExpressionCalculator::displayExpression(const QString& normalized,
    const std::optional<QString>& leadingOperand, std::optional<double> previousResult)
{
    QString display = normalized;
    if (leadingOperand)
        display.prepend(*leadingOperand + u' ');
    if (previousResult)
        display = CalculatorText::replacedAll(display, u"ans", CalculatorFormat::number(*previousResult));
    // The added blanks can double typed ones, as in "2 * 3", which is why pairs are collapsed
    // afterwards.
    display = CalculatorText::replacedAll(display, u"*", u" × ");
    display = CalculatorText::replacedAll(display, u"/", u" ÷ ");
    display = CalculatorText::replacedAll(display, u"  ", u" ");
    return CalculatorText::trimmedHorizontally(display).toString();
}

} // namespace quorvel
