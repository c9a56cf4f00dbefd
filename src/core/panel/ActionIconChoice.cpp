/*
 * Chooses an icon from a binding's kind. An application yields its path and no symbol, every other
 * kind a symbol with a badge colour. For built-in actions the symbol comes from the descriptor and
 * the colour from the catalogue's tint, while a group is judged by its members. Targets found in
 * neither table still get a drawable icon.
 */
#include "core/panel/ActionIconChoice.h"

#include "core/actions/ActionCatalog.h"
#include "core/actions/AppGroupTarget.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/LauncherPath.h"

#include <algorithm>

namespace quorvel {
namespace {

ActionBadgeColor colorOfTint(ActionCatalogTint tint)
{
    switch (tint) {
    case ActionCatalogTint::neutral:
        return ActionBadgeColor::gray;
    case ActionCatalogTint::purple:
        return ActionBadgeColor::purple;
    case ActionCatalogTint::pink:
        return ActionBadgeColor::pink;
    case ActionCatalogTint::indigo:
        return ActionBadgeColor::indigo;
    case ActionCatalogTint::blue:
        return ActionBadgeColor::blue;
    case ActionCatalogTint::red:
        return ActionBadgeColor::red;
    case ActionCatalogTint::orange:
        return ActionBadgeColor::orange;
    case ActionCatalogTint::teal:
        return ActionBadgeColor::teal;
    case ActionCatalogTint::green:
        return ActionBadgeColor::green;
    case ActionCatalogTint::yellow:
        return ActionBadgeColor::yellow;
    case ActionCatalogTint::brown:
        return ActionBadgeColor::brown;
    }
    return ActionBadgeColor::gray;
}

ActionIconChoice symbol(const char* name, ActionBadgeColor color)
{
    // The name must not be empty, because isApplication() takes an empty symbol name to mean an
    // application.
    return { QString::fromLatin1(name), {}, color };
}

} // namespace

ActionIconChoice ActionIconChoice::forBinding(const ActionBinding& binding)
{
    switch (binding.kind) {
    case ActionBindingKind::app:
        // The symbol name stays empty on purpose: that is what makes isApplication() true.
        return { {}, LauncherPath::expand(binding.target), std::nullopt };
    case ActionBindingKind::folder:
        return symbol("folder", ActionBadgeColor::blue);
    case ActionBindingKind::url:
        return symbol("globe", ActionBadgeColor::teal);
    case ActionBindingKind::builtInAction: {
        // The two look-ups are independent. An id with a descriptor but no catalogue entry keeps
        // its symbol on a gray badge; one known to neither gives a gray bolt.
        const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target);
        const ActionCatalogEntry* entry = ActionCatalog::entry(binding.target);
        return { descriptor ? descriptor->symbolName : QStringLiteral("bolt"), {},
            entry ? colorOfTint(entry->semanticTint) : ActionBadgeColor::gray };
    }
    case ActionBindingKind::appGroup:
        // A group of links looks like a single link; one application among them is enough to give
        // the grid.
        return isLinkGroup(binding) ? symbol("globe", ActionBadgeColor::teal)
                                    : symbol("square.grid.2x2", ActionBadgeColor::indigo);
    case ActionBindingKind::shellScript:
        return symbol("terminal", ActionBadgeColor::darkGray);
    }
    return symbol("bolt", ActionBadgeColor::gray);
}

bool ActionIconChoice::isLinkGroup(const ActionBinding& binding)
{
    // The target of any other kind is not a member list, so it must not reach the decoder.
    if (binding.kind != ActionBindingKind::appGroup)
        return false;
    const QStringList members = AppGroupTarget::decode(binding.target);
    // The emptiness test is needed because all_of is true for an empty list, which would show a
    // group without members as links.
    return !members.isEmpty() && std::all_of(members.begin(), members.end(), LauncherPath::isURLTarget);
}

} // namespace quorvel
