#include "core/calculator/CalculatorFormat.h"

#include <unicode/numberformatter.h>

#include <charconv>
#include <cmath>

namespace quorvel {

namespace {

const icu::number::LocalizedNumberFormatter& displayFormatter()
{
    // Formatting with a shared formatter is thread-safe; building one per keystroke would cost
    // more than the whole evaluation.
    static const icu::number::LocalizedNumberFormatter formatter
        = icu::number::NumberFormatter::withLocale(icu::Locale("en_US_POSIX"))
              .grouping(UNUM_GROUPING_THOUSANDS)
              .precision(icu::number::Precision::maxFraction(10))
              .roundingMode(UNUM_ROUND_HALFEVEN);
    return formatter;
}

} // namespace

QString CalculatorFormat::number(double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = displayFormatter().formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return shortestText(value);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString CalculatorFormat::plainNumber(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return shortestText(value);
}

QString CalculatorFormat::shortestText(double value)
{
    // Plain decimals for everyday magnitudes; exponent notation for the very small and the very
    // large, which the expression parser does not read, so such a number cannot be continued.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude >= 1e-4 && magnitude < 1e16;
    char buffer[400];
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace quorvel
