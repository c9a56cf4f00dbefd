#pragma once

#include "app/views/PickerRowDelegate.h"
#include "core/actions/ActionCatalogSurface.h"
#include "core/actions/FeatureModuleState.h"
#include "core/panel/ActionCatalogMenuItemPresentation.h"
#include "core/panel/ActionCatalogMenuSelection.h"

#include <QIcon>

#include <functional>
#include <optional>

class QComboBox;

namespace quorvel {

// Fills a pop-up button with catalogue sections and reads back what the user chose there.
namespace ActionCatalogMenuPopUp {

// The item data role holding an item's tag (the caller's "None" item carries
// ActionCatalogMenuPresentation::clearItemTag); catalogue items hold their action id as Qt::UserRole.
constexpr int tagRole = Qt::UserRole + 1;
constexpr int sectionHeaderRole = PickerRowDelegate::sectionRole;

using IconProvider = std::function<QIcon(const ActionBinding&)>;

// Adds, after what the pop-up already holds, a disabled header per section followed by its
// actions, each with its icon when a provider is given; an action whose module is off stays
// listed but disabled. A pop-up drawn by PickerRowDelegate shows them as the pickers do.
void append(const QList<ActionCatalogMenuSectionPresentation>& sections, QComboBox* popUp,
    const IconProvider& iconProvider = {});

// What the item at `index` of the pop-up is; nothing for an index outside it.
std::optional<ActionCatalogMenuChoice> choiceAt(const QComboBox* popUp, int index);

// The selection the item at `index` makes now (see ActionCatalogMenuPresentation::selection).
std::optional<ActionCatalogMenuSelection> selection(const QComboBox* popUp, int index,
    ActionCatalogSurface surface, const FeatureModuleState& featureModuleState, bool allowsClear);

} // namespace ActionCatalogMenuPopUp
} // namespace quorvel
