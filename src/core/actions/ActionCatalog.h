#pragma once

#include "core/actions/ActionCatalogEntry.h"
#include "core/actions/FeatureModuleState.h"

#include <QList>
#include <QString>

namespace quorvel {

// Places the built-in actions in the user interface: category, surfaces, owning modules and
// badge tint. Built once from the built-in table on first use; visibility is computed afresh from
// the state passed in. Safe to read from any thread.
namespace ActionCatalog {

// One entry per built-in action, in table order.
const QList<ActionCatalogEntry>& all();

// The entry whose id equals `actionID` exactly, or null. The pointer stays valid for the whole
// process.
const ActionCatalogEntry* entry(const QString& actionID);

// Entries offered on the surface while every module that owns them is enabled, in table order.
QList<ActionCatalogEntry> visibleEntries(ActionCatalogSurface surface, const FeatureModuleState& state);
QList<BuiltInActionDescriptor> visibleDescriptors(
    ActionCatalogSurface surface, const FeatureModuleState& state);

} // namespace ActionCatalog
} // namespace quorvel
