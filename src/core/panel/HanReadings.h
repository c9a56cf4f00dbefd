#pragma once

#include <QLatin1StringView>
#include <QList>

namespace quorvel {

// The toneless Mandarin readings of a Han character, its usual reading first; built into the
// program from the Unihan database. Safe to call from any thread.
namespace HanReadings {

// Empty for a character that is no Han character of the Basic Multilingual Plane or has no
// known reading.
QList<QLatin1StringView> of(char32_t codePoint);

} // namespace HanReadings
} // namespace quorvel
