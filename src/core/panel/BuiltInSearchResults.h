#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleState.h"

#include <QList>
#include <QString>

namespace quorvel {

// Built-in actions that no binding runs yet, offered as extra rows while the user searches.
namespace BuiltInSearchResults {

// Temporary bindings with the id "built-in-search:<action id>", in the order of the built-in
// table, narrowed by the panel's filter; empty for a blank query. Stores nothing.
QList<ActionBinding> unboundSearchBindings(
    const QString& query, const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState);

} // namespace BuiltInSearchResults
} // namespace quorvel
