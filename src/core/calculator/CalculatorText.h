#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace quorvel {

// Text rules the calculator's recognisers share.
class CalculatorText {
public:
    // Spaces of every width and tabs; line breaks are not horizontal white space.
    static bool isHorizontalWhitespace(QChar c);
    static QStringView trimmedHorizontally(QStringView text);
    // Every occurrence, left to right, without overlaps; linear in the length of the text.
    static QString replacedAll(const QString& text, QStringView from, QStringView to);

    // A run of ASCII digits with at most one "." and at least one digit ("1." and ".5" are
    // numbers, "." is not), read independently of the process locale. No sign, no exponent.
    // Too many digits give infinity or zero, as the nearest 64-bit float would.
    static std::optional<double> readDecimal(std::string_view digits);
};

} // namespace quorvel
