#pragma once

#include "core/actions/ActionCatalogCategory.h"
#include "core/actions/ActionCatalogSurface.h"
#include "core/actions/ActionCatalogTint.h"
#include "core/actions/BuiltInActionDescriptor.h"
#include "core/actions/FeatureModuleID.h"

#include <QList>
#include <QSet>

namespace quorvel {

// Where one built-in action is placed in the user interface.
struct ActionCatalogEntry {
    BuiltInActionDescriptor descriptor;
    ActionCatalogCategory category = ActionCatalogCategory::tools;
    QList<FeatureModuleID> moduleIDs; // the modules that own the action, in declaration order
    QSet<ActionCatalogSurface> surfaces;
    ActionCatalogTint semanticTint = ActionCatalogTint::neutral;

    const QString& id() const { return descriptor.id; }

    friend bool operator==(const ActionCatalogEntry&, const ActionCatalogEntry&) = default;
};

} // namespace quorvel
