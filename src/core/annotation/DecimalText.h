#pragma once

#include <QStringView>

#include <optional>

namespace quorvel {

// A whole decimal number as people type one: an optional "+" or "-", then ASCII digits and
// nothing else (no spaces). Absent for anything else and for a value beyond 64 bits.
std::optional<qint64> parseDecimalInteger(QStringView text);

} // namespace quorvel
