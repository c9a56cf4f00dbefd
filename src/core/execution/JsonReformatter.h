#pragma once

#include <QString>

#include <optional>

namespace quorvel::JsonReformatter {

// The JSON text written again with object keys sorted, in the shared writer's pretty or compact
// form, or nothing when the text is not one JSON object or array. Strict JSON: no comments, no
// trailing commas, no lone surrogate escapes, no number too large for a double, at most 512
// levels of nesting. Integers are kept digit for digit; other numbers are written in their
// shortest exact form.
std::optional<QString> reformatted(const QString& text, bool pretty);

} // namespace quorvel::JsonReformatter
