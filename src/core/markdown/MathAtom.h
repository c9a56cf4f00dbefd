#pragma once

#include <QString>

namespace quorvel {

// Where a node's scripts go: beside it, or under and over it in display mode (sums, limits).
enum class ScriptPlacement { side, limits };

// One parsed node of a formula and its markup.
struct MathAtom {
    QString html;
    ScriptPlacement scriptPlacement = ScriptPlacement::side;
};

} // namespace quorvel
