#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Turns a formula's source (without its dollar signs) into markup to insert verbatim, or nothing
// when it cannot be rendered. The flag is true for a display formula, false for an inline one.
using FormulaRenderer = std::function<std::optional<QString>(const QString& source, bool displayMode)>;

} // namespace quorvel
