#pragma once

#include "core/actions/ActionBinding.h"

#include <QString>

#include <optional>

namespace quorvel {

// The badge colours a binding can carry; the views map them to one fixed palette.
enum class ActionBadgeColor {
    gray,
    darkGray,
    purple,
    pink,
    indigo,
    blue,
    red,
    orange,
    teal,
    green,
    yellow,
    brown
};

// How one binding looks wherever it is shown: an application shows its own icon, everything else
// a symbol chosen by kind and built-in action. Pure, so the key grids, the menus and the result
// rows agree.
struct ActionIconChoice {
    // Empty for an application; otherwise the symbol's name as the action table spells it
    // ("folder", "globe", "camera.viewfinder", ...).
    QString symbolName;
    // The application's .desktop file with a leading "~" expanded; empty for other kinds.
    QString applicationPath;
    // None for an application, which shows its own icon.
    std::optional<ActionBadgeColor> badgeColor;

    bool isApplication() const { return symbolName.isEmpty(); }

    static ActionIconChoice forBinding(const ActionBinding& binding);

    // A group that opens only links: at least one member and every member a URL.
    static bool isLinkGroup(const ActionBinding& binding);

    friend bool operator==(const ActionIconChoice&, const ActionIconChoice&) = default;
};

} // namespace quorvel
