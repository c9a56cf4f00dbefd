/*
 * Defines the fixed set of badge tints and pairs each with the text name that the EnumCases
 * helpers translate to and from.
 */
#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// The semantic tint of a built-in action's badge; the panel picks the colour.
enum class ActionCatalogTint { neutral, purple, pink, indigo, blue, red, orange, teal, green, yellow, brown };

// With this table fromStoredName() maps "teal" to teal, while "Teal" gives nullopt. A new tint
// needs an entry here, or storedName() returns an empty string.
template <> struct EnumCases<ActionCatalogTint> {
    static constexpr std::array<EnumCase<ActionCatalogTint>, 11> cases { {
        { ActionCatalogTint::neutral, "neutral" },
        { ActionCatalogTint::purple, "purple" },
        { ActionCatalogTint::pink, "pink" },
        { ActionCatalogTint::indigo, "indigo" },
        { ActionCatalogTint::blue, "blue" },
        { ActionCatalogTint::red, "red" },
        { ActionCatalogTint::orange, "orange" },
        { ActionCatalogTint::teal, "teal" },
        { ActionCatalogTint::green, "green" },
        { ActionCatalogTint::yellow, "yellow" },
        { ActionCatalogTint::brown, "brown" },
    } };
};

} // namespace quorvel
