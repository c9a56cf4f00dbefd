/*
 * Scans and rewrites text for the recognisers without state of its own: trimming returns a view
 * into the caller's text, replacement builds a new string from the gaps between matches, and
 * number reading checks the characters before converting them.
 */
#include "core/calculator/CalculatorText.h"

#include <charconv>
#include <limits>

namespace quorvel {

bool CalculatorText::isHorizontalWhitespace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView CalculatorText::trimmedHorizontally(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalWhitespace(text[begin]))
        ++begin;
    while (end > begin && isHorizontalWhitespace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// `from` must not be empty: an empty needle matches without advancing `copied`, and the loop would
// not end.
QString CalculatorText::replacedAll(const QString& text, QStringView from, QStringView to)
{
    qsizetype match = text.indexOf(from);
    if (match < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (; match >= 0; match = text.indexOf(from, copied)) {
        result.append(QStringView(text).sliced(copied, match - copied)).append(to);
        copied = match + from.size();
    }
    result.append(QStringView(text).sliced(copied));
    return result;
}

std::optional<double> CalculatorText::readDecimal(std::string_view digits)
{
    // The check comes first because from_chars alone would also accept a leading minus, "inf" or
    // "nan".
    bool sawDigit = false;
    bool sawPoint = false;
    bool integerPartIsZero = true;
    for (const char c : digits) {
        if (c == '.') {
            if (sawPoint)
                return std::nullopt;
            sawPoint = true;
        } else if (c >= '0' && c <= '9') {
            sawDigit = true;
            if (!sawPoint && c != '0')
                integerPartIsZero = false;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;

    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
    // from_chars reports overflow and underflow with the same error and leaves value unchanged, so
    // the integer part tells them apart: nothing but zeros before the point means too small,
    // otherwise too large.
    if (error == std::errc::result_out_of_range)
        return integerPartIsZero ? 0.0 : std::numeric_limits<double>::infinity();
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace quorvel
