#pragma once

#include "core/panel/AppSearchIndex.h"
#include "core/panel/PanelState.h"
#include "core/panel/RecentAppLaunches.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// What the panel offers beside the user's bindings for the text in the search field: the recent
// launches for a blank query; otherwise the unbound built-in actions and the installed
// applications the index finds.
namespace PanelSearchResults {

inline constexpr int applicationLimit = 30;

struct ExtraRows {
    QList<ActionBinding> builtInResults;
    QList<ActionBinding> appResults;
};

// `index` is null until the first catalogue scan has finished: no application rows then.
ExtraRows extraRows(const QString& rawQuery, const PanelState& state, const AppSearchIndex* index,
    const RecentAppLaunches& recentLaunches);

// Feeds the state with the raw text and the rows above: rows, selection and calculator result
// follow.
void recompute(PanelState& state, const QString& rawQuery, const AppSearchIndex* index,
    const RecentAppLaunches& recentLaunches, std::optional<double> clipboardNumber);

} // namespace PanelSearchResults
} // namespace quorvel
