#pragma once

#include "core/actions/ActionBinding.h"

#include <QList>

namespace quorvel {

// Rewrites bindings of retired built-in actions to their successor, or drops an untouched
// retired default when the successor is already bound.
namespace BuiltInBindingMigration {
QList<ActionBinding> canonicalizing(const QList<ActionBinding>& bindings);
} // namespace BuiltInBindingMigration

} // namespace quorvel
