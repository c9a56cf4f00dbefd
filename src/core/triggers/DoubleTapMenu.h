#pragma once

#include "core/l10n/L10n.h"

#include <QString>

#include <optional>

namespace quorvel {

// The short name of a double-tap value for people, such as "Ctrl(Left side)".
namespace DoubleTapMenu {

// Only canonical values get a name; anything else, and no value, reads as "None".
QString title(const std::optional<QString>& value, ResolvedAppLanguage language = L10n::current());
// What a binding is being made for, as the user knows it: a double-tap value by its title,
// a grid key upper-cased ("Q").
QString keyName(const QString& key, ResolvedAppLanguage language = L10n::current());

} // namespace DoubleTapMenu

} // namespace quorvel
