#pragma once

#include "core/actions/EnumCases.h"

#include <QHashFunctions>

namespace quorvel {

// Where a built-in action may be offered.
enum class ActionCatalogSurface {
    panelSearch, // the panel's search results
    bindingPicker, // the built-in action picker of the binding editor
    menuBarFavorite, // the favourite slots of the status menu
    seedDefaults, // the seed set of a new bindings file
    specializedUI, // only the dedicated controls of the subsystem that owns the action
};

template <> struct EnumCases<ActionCatalogSurface> {
    static constexpr std::array<EnumCase<ActionCatalogSurface>, 5> cases { {
        { ActionCatalogSurface::panelSearch, "panelSearch" },
        { ActionCatalogSurface::bindingPicker, "bindingPicker" },
        { ActionCatalogSurface::menuBarFavorite, "menuBarFavorite" },
        { ActionCatalogSurface::seedDefaults, "seedDefaults" },
        { ActionCatalogSurface::specializedUI, "specializedUI" },
    } };
};

inline size_t qHash(ActionCatalogSurface surface, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(surface), seed);
}

} // namespace quorvel
