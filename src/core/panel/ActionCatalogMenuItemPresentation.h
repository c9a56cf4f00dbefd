#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/ActionCatalogCategory.h"
#include "core/actions/ActionCatalogEntry.h"

#include <QList>
#include <QString>

namespace quorvel {

// One built-in action as a menu or picker row shows it.
struct ActionCatalogMenuItemPresentation {
    ActionCatalogEntry entry;
    QString title; // the localized display title
    // The binding the action would become, unbound; the view draws the row's icon from it.
    ActionBinding binding;
    bool isEnabled = true; // every feature module the action needs is switched on

    friend bool operator==(const ActionCatalogMenuItemPresentation&, const ActionCatalogMenuItemPresentation&)
        = default;
};

// The actions of one category, under its localized name.
struct ActionCatalogMenuSectionPresentation {
    ActionCatalogCategory category = ActionCatalogCategory::tools;
    QString title;
    QList<ActionCatalogMenuItemPresentation> items;

    friend bool operator==(
        const ActionCatalogMenuSectionPresentation&, const ActionCatalogMenuSectionPresentation&)
        = default;
};

} // namespace quorvel
