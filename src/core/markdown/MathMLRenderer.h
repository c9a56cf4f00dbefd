#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// One formula in a TeX-like notation as a MathML element, which the web view shows natively.
// Covers letters, numbers, operators, scripts and primes, groups, fractions, binomials, roots,
// text, named functions, large operators with limits, accents, font styles, spacing and
// stretchy \left…\right delimiters; no environments, line breaks, macros or colours.
class MathMLRenderer {
public:
    MathMLRenderer() = delete;

    // Sources longer than this many characters are not rendered.
    static constexpr qsizetype maximumLength = 4096;

    // The whole math element, or nothing (never part of one) for an empty, over-long, malformed
    // or unsupported formula, whose source the caller then shows instead.
    static std::optional<QString> render(const QString& source, bool displayMode);
    // Styles for the class "math-formula" of every formula and "math-block" around display ones.
    static QString stylesheet();
};

} // namespace quorvel
