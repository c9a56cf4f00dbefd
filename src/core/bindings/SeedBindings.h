#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/BuiltInActionDescriptor.h"

#include <QList>

#include <optional>

namespace quorvel {

// The bindings a new installation starts with, and the built-in actions an existing list gets
// back (keyless) whenever it does not run them at all.
namespace SeedBindings {
ActionBinding bindingFor(const BuiltInActionDescriptor& descriptor);
// The binding a tray favourite runs: the seeded binding of the built-in, without any trigger of
// its own. Nothing for an id no built-in has.
std::optional<ActionBinding> favoriteBinding(const QString& builtInActionID);
QList<ActionBinding> seedBindings();
QList<ActionBinding> mergingMissingSeedBindings(const QList<ActionBinding>& bindings);
} // namespace SeedBindings

} // namespace quorvel
