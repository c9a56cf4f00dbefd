#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// Groups built-in actions in menus and pickers; declaration order is display order.
enum class ActionCatalogCategory { capture, clipboard, windowSystem, tools };

template <> struct EnumCases<ActionCatalogCategory> {
    static constexpr std::array<EnumCase<ActionCatalogCategory>, 4> cases { {
        { ActionCatalogCategory::capture, "capture" },
        { ActionCatalogCategory::clipboard, "clipboard" },
        { ActionCatalogCategory::windowSystem, "windowSystem" },
        { ActionCatalogCategory::tools, "tools" },
    } };
};

} // namespace quorvel
