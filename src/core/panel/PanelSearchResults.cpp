/*
 * Gathers the rows that do not come from the user's bindings and hands them to the panel state
 * with the query. extraRows() only reads the state; recompute() is the step that changes it.
 */
#include "core/panel/PanelSearchResults.h"

#include "core/panel/BuiltInSearchResults.h"
#include "core/panel/PanelResultRows.h"
#include "core/panel/PanelSearchText.h"

namespace quorvel::PanelSearchResults {

ExtraRows extraRows(const QString& rawQuery, const PanelState& state, const AppSearchIndex* index,
    const RecentAppLaunches& recentLaunches)
{
    // The recent launches travel in the appResults field. PanelState::updateQuery applies the same
    // blank test to the same text and therefore puts them first.
    if (PanelSearchText::isBlank(rawQuery))
        return { {}, PanelResultRows::recentBindings(recentLaunches, state.allBindings) };
    ExtraRows rows;
    rows.builtInResults
        = BuiltInSearchResults::unboundSearchBindings(rawQuery, state.allBindings, state.featureModuleState);
    if (index)
        rows.appResults = PanelResultRows::appSearchBindings(index->search(rawQuery, applicationLimit));
    return rows;
}

void recompute(PanelState& state, const QString& rawQuery, const AppSearchIndex* index,
    const RecentAppLaunches& recentLaunches, std::optional<double> clipboardNumber)
{
    const ExtraRows rows = extraRows(rawQuery, state, index, recentLaunches);
    state.updateQuery(rawQuery, rows.builtInResults, rows.appResults, clipboardNumber);
}

} // namespace quorvel::PanelSearchResults
