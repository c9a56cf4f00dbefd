#pragma once

#include "core/actions/ActionBinding.h"
#include "core/panel/AppSearchIndex.h"
#include "core/panel/RecentAppLaunches.h"

#include <QList>

namespace quorvel {

// The result rows the panel makes from applications: ordinary bindings that are shown and run
// like the user's own, never stored.
namespace PanelResultRows {

// id "app-search:<path>", subtitle "Application".
ActionBinding appSearchBinding(const AppSearchIndex::Entry& app);
QList<ActionBinding> appSearchBindings(const QList<AppSearchIndex::Entry>& apps);

// id "recent-app:<standardized path>"; subtitled "Recent", or "K · Recent" when an app binding
// to the same application has the direct key k.
ActionBinding recentBinding(const RecentAppLaunches::Entry& entry, const QList<ActionBinding>& bindings);
QList<ActionBinding> recentBindings(const RecentAppLaunches& launches, const QList<ActionBinding>& bindings);

} // namespace PanelResultRows
} // namespace quorvel
