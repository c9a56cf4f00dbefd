#pragma once

#include "core/actions/ActionCatalogSurface.h"
#include "core/actions/FeatureModuleState.h"
#include "core/l10n/ResolvedAppLanguage.h"
#include "core/panel/ActionCatalogMenuItemPresentation.h"
#include "core/panel/ActionCatalogMenuSelection.h"

#include <QList>

#include <optional>

namespace quorvel {

// Turns the built-in action catalogue into localized, sorted menu sections for one place of use
// (the binding picker, the favourite pop-ups), and a chosen menu item back into an action. Holds
// no state.
namespace ActionCatalogMenuPresentation {

// The tag of a caller's own "None" item in front of the catalogue items.
constexpr int clearItemTag = -1001;

// One section per category that has entries on the surface, in category order; items sorted by
// title in the language's collation, ignoring case, then by action id. Unless
// `includesDisabledModules`, an action is left out when one of its modules is switched off; when
// included it is marked not enabled.
QList<ActionCatalogMenuSectionPresentation> sections(ActionCatalogSurface surface,
    const FeatureModuleState& featureModuleState, bool includesDisabledModules, ResolvedAppLanguage language);
// The same in the current language.
QList<ActionCatalogMenuSectionPresentation> sections(
    ActionCatalogSurface surface, const FeatureModuleState& featureModuleState, bool includesDisabledModules);

// The unbound binding an action's row stands for: seed id, the descriptor's texts, its id as target.
ActionBinding transientBinding(const BuiltInActionDescriptor& descriptor);

// Nothing for no item, a disabled item, a header or separator, an item without an action id, or an
// id no longer in the catalogue, not on the surface or whose module is now off. The clear item
// (tag -1001 without an action id) selects `clear` when the caller allows it.
std::optional<ActionCatalogMenuSelection> selection(const std::optional<ActionCatalogMenuChoice>& item,
    ActionCatalogSurface surface, const FeatureModuleState& featureModuleState, bool allowsClear);

} // namespace ActionCatalogMenuPresentation
} // namespace quorvel
