#pragma once

#include "actions/ActionBinding.h"
#include "actions/BuiltInActionDescriptor.h"

#include <QList>

namespace quorvel {

// The bindings a new installation starts with, and the built-in actions an existing list gets
// back (keyless) whenever it does not run them at all.
namespace SeedBindings {
ActionBinding bindingFor(const BuiltInActionDescriptor& descriptor);
QList<ActionBinding> seedBindings();
QList<ActionBinding> mergingMissingSeedBindings(const QList<ActionBinding>& bindings);
} // namespace SeedBindings

} // namespace quorvel
