#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/BuiltInActionDescriptor.h"
#include "core/actions/FeatureModuleDescriptor.h"
#include "core/actions/FeatureModuleState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The fixed catalogue of feature modules and the queries that hide what belongs to a disabled
// one. Switching a module off never changes stored data: lists are only filtered when built.
// Tables are built once, on first use, and may then be read from any thread.
namespace FeatureModules {

// In display order, which is not declaration order.
const QList<FeatureModuleDescriptor>& all();
// The stored names of the modules that are off while the user has never chosen.
QStringList defaultDisabledRawValues();
// The marker for a binding whose built-in action is disabled; the same in every language.
QString moduleDisabledMessage();

const FeatureModuleDescriptor* descriptor(FeatureModuleID id);
// The modules whose action lists contain the action, in declaration order of the modules;
// empty for an id no module lists.
QList<FeatureModuleDescriptor> modules(const QString& actionID);

// Disabled as soon as one non-required owning module is off; an action of no module, or an
// unknown id, is never hidden.
bool isBuiltInActionEnabled(const QString& actionID, const FeatureModuleState& state);
// The built-in actions enabled in the state, in table order.
QList<BuiltInActionDescriptor> visibleBuiltInDescriptors(const FeatureModuleState& state);
// Bindings of other kinds always stay; order and content are untouched.
QList<ActionBinding> visibleBindings(const QList<ActionBinding>& bindings, const FeatureModuleState& state);
// The marker for a built-in binding whose action is disabled, none otherwise.
std::optional<QString> disabledMessage(const ActionBinding& binding, const FeatureModuleState& state);

} // namespace FeatureModules
} // namespace quorvel
