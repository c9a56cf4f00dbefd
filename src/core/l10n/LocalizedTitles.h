#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleID.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QString>

#include <optional>

// The titles the panel, the key grid, the menus and the settings window show for bindings,
// built-in actions and feature modules, in a given language. A binding's own texts come from its
// file and are cut to what a person reads (ShownText).
namespace quorvel::L10n {

// A built-in binding still carrying its action's English title shows the localised title; a
// title the user chose, and every other binding, shows as stored.
QString displayTitle(const ActionBinding& binding, ResolvedAppLanguage language);

// Nothing for an id that is no built-in action.
std::optional<QString> builtInActionTitle(const QString& actionID, ResolvedAppLanguage language);

// The short name under a key's icon: the tile table's entry for a built-in binding that still
// carries its action's title, the display title otherwise.
QString tileTitle(const ActionBinding& binding, ResolvedAppLanguage language);

// Chinese replaces only the stock subtitles, matched whole and letter case included.
QString displaySubtitle(const ActionBinding& binding, ResolvedAppLanguage language);

// A module without a descriptor is titled by its stored name and has an empty summary.
QString moduleTitle(FeatureModuleID id, ResolvedAppLanguage language);
QString moduleSummary(FeatureModuleID id, ResolvedAppLanguage language);

} // namespace quorvel::L10n
