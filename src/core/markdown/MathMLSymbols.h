#pragma once

#include "core/markdown/MathAtom.h"

#include <QStringView>

#include <optional>
#include <span>

namespace quorvel {

// The fixed vocabulary of the formula notation, looked up by command name (the text after the
// backslash) in one table. Built once on first use and read-only afterwards. The commands with
// arguments of their own (fractions, roots, text and the like) are not in it.
class MathMLSymbols {
public:
    MathMLSymbols() = delete;

    struct Command {
        enum class Kind {
            escapedCharacter, // \# \$ \% \& \_ : the character as text
            identifier, // Greek letters and symbols such as \infty
            operatorSymbol, // relations, arrows, large operators
            namedFunction, // \sin, \lim: the name set upright
            space,
            delimiter, // a fence; empty for "."
            mathVariant, // \mathbf{…}: the variant's name
            overAccent, // \hat{…}: the accent character
        };
        Kind kind;
        QStringView value;
        ScriptPlacement scriptPlacement = ScriptPlacement::side;
    };

    struct CompoundOperator {
        QStringView written;
        QStringView symbol;
    };

    static std::optional<Command> command(QStringView name);
    // A fence after \left or \right, by command name.
    static std::optional<QStringView> delimiter(QStringView name);
    // In the order they are tried, so that "<->" wins over "<-".
    static std::span<const CompoundOperator> compoundOperators();
};

} // namespace quorvel
