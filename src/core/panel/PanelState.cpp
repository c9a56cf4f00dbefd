/*
 * Keeps the panel's rows in step with the bindings, the enabled modules and the query. Data flows
 * one way: allBindings is reduced to visibleBindings, their search texts are cached beside them,
 * and filteredBindings is filtered from both. updateQuery() then merges in the rows supplied by
 * the caller and evaluates the calculator. The fields are public, but assigning allBindings or
 * featureModuleState directly leaves the derived lists stale, so changes go through the update
 * methods.
 */
#include "core/panel/PanelState.h"

#include "core/actions/FeatureModules.h"
#include "core/calculator/ExpressionCalculator.h"
#include "core/panel/PanelSearchText.h"

#include <QSet>

#include <algorithm>

namespace quorvel {
namespace {

// Yields one text per binding at the same index; filter() relies on that pairing.
QStringList searchTextsOf(const QList<ActionBinding>& bindings)
{
    QStringList texts;
    texts.reserve(bindings.size());
    for (const ActionBinding& binding : bindings)
        texts.append(PanelSearchText::joinedSearchText(binding));
    return texts;
}

// Applications are compared by where they are, however the path was spelled.
QString comparisonKey(const ActionBinding& binding)
{
    if (binding.kind == ActionBindingKind::app)
        return PanelSearchText::standardizedPath(binding.target);
    return binding.target;
}

} // namespace

PanelState::PanelState(QList<ActionBinding> bindings, QString query, FeatureModuleState featureModuleState)
    : allBindings(std::move(bindings))
    , featureModuleState(std::move(featureModuleState))
    , query(std::move(query))
{
    // The parameter of the same name has been moved from, so this-> is needed to read the member.
    visibleBindings = FeatureModules::visibleBindings(allBindings, this->featureModuleState);
    m_visibleSearchTexts = searchTextsOf(visibleBindings);
    filteredBindings = filter(visibleBindings, m_visibleSearchTexts, this->query);
}

std::optional<ActionBinding> PanelState::selectedBinding() const
{
    // An empty list has no selection although selectedIndex is 0 then.
    if (selectedIndex < 0 || selectedIndex >= filteredBindings.size())
        return std::nullopt;
    return filteredBindings.at(selectedIndex);
}

void PanelState::updateBindings(QList<ActionBinding> bindings)
{
    allBindings = std::move(bindings);
    rebuildVisibleRows();
}

void PanelState::updateFeatureModuleState(FeatureModuleState state)
{
    featureModuleState = std::move(state);
    rebuildVisibleRows();
}

// Rows come from the bindings alone here: built-in and application rows merged by the last
// updateQuery() are gone until it is called again. The calculator result stays as it was.
void PanelState::rebuildVisibleRows()
{
    visibleBindings = FeatureModules::visibleBindings(allBindings, featureModuleState);
    m_visibleSearchTexts = searchTextsOf(visibleBindings);
    filteredBindings = filter(visibleBindings, m_visibleSearchTexts, query);
    // std::clamp needs a lower bound no greater than the upper, and an empty list would give 0 and
    // -1. Otherwise the index is kept where possible: 5 becomes 2 when three rows remain.
    if (filteredBindings.isEmpty())
        selectedIndex = 0;
    else
        selectedIndex = std::clamp(selectedIndex, 0, int(filteredBindings.size()) - 1);
}

void PanelState::updateQuery(const QString& newQuery, const QList<ActionBinding>& builtInResults,
    const QList<ActionBinding>& appResults, std::optional<double> clipboardNumber)
{
    query = newQuery;
    const bool blank = PanelSearchText::isBlank(query);
    // For a blank query the filter keeps every visible binding and the application rows go on top;
    // otherwise they go last.
    filteredBindings = combine(filter(visibleBindings, m_visibleSearchTexts, query),
        blank ? QList<ActionBinding>() : builtInResults, appResults, blank);
    calculatorResult = ExpressionCalculator::evaluate(query, committedCalculatorValue, clipboardNumber);
    // New rows make the old position meaningless, so the selection returns to the top and counts
    // as untouched.
    userDidNavigate = false;
    selectedIndex = 0;
}

void PanelState::moveSelection(int delta)
{
    // Set even when the selection cannot move, as at the last row or in an empty list.
    userDidNavigate = true;
    if (filteredBindings.isEmpty()) {
        selectedIndex = 0;
        return;
    }
    // In 64 bits so that an extreme step cannot overflow.
    const qint64 moved = qint64(selectedIndex) + delta;
    // With 5 rows, index 2 and a step of 10 give 12, which is held at 4.
    selectedIndex = int(std::clamp<qint64>(moved, 0, filteredBindings.size() - 1));
}

void PanelState::commitCalculatorResult()
{
    // A result without a value leaves the earlier committed value in place.
    if (calculatorResult && calculatorResult->value)
        committedCalculatorValue = calculatorResult->value;
}

void PanelState::resetCalculatorSession()
{
    committedCalculatorValue.reset();
    calculatorResult.reset();
    userDidNavigate = false;
}

QList<ActionBinding> PanelState::filter(const QList<ActionBinding>& bindings, const QString& query)
{
    if (PanelSearchText::isBlank(query))
        return bindings;
    // Builds the search texts anew for this call; the member functions pass their cached ones to
    // the other overload instead.
    return filter(bindings, searchTextsOf(bindings), query);
}

// searchTexts must have one lower-cased entry for each binding, in the same order, since both are
// read with one index.
QList<ActionBinding> PanelState::filter(
    const QList<ActionBinding>& bindings, const QStringList& searchTexts, const QString& query)
{
    const QString normalized = PanelSearchText::normalizedQuery(query);
    if (normalized.isEmpty())
        return bindings;
    // Only the space character splits: a tab inside the query stays part of its token.
    QStringList tokens = normalized.split(u' ', Qt::SkipEmptyParts);
    tokens.removeDuplicates(); // a pasted wall of repeated words costs one check per word
    QList<ActionBinding> kept;
    for (qsizetype at = 0; at < bindings.size(); ++at) {
        const QString& words = searchTexts.at(at);
        // Tokens match as substrings in any order, so "ter op" finds "open terminal".
        // Case-sensitive comparison suffices because both sides are already lower-cased.
        const bool matches = std::all_of(tokens.cbegin(), tokens.cend(),
            [&](const QString& token) { return words.contains(token, Qt::CaseSensitive); });
        if (matches)
            kept.append(bindings.at(at));
    }
    return kept;
}

// Merges the row sources without showing a target twice across them; earlier sources win. Repeats
// within a single source are kept.
QList<ActionBinding> PanelState::combine(const QList<ActionBinding>& filtered,
    const QList<ActionBinding>& builtInResults, const QList<ActionBinding>& appResults,
    bool prependAppResults)
{
    if (prependAppResults) {
        if (appResults.isEmpty())
            return filtered;
        // The recent launches win over the user's own binding to the same application, which is
        // left out below them.
        QSet<QString> recentKeys;
        for (const ActionBinding& app : appResults)
            recentKeys.insert(comparisonKey(app));
        QList<ActionBinding> rows = appResults;
        for (const ActionBinding& binding : filtered) {
            if (!recentKeys.contains(comparisonKey(binding)))
                rows.append(binding);
        }
        return rows;
    }
    // A non-blank query compares targets as plain texts.
    QSet<QString> shownTargets;
    for (const ActionBinding& binding : filtered)
        shownTargets.insert(binding.target);
    QList<ActionBinding> rows = filtered;
    QList<ActionBinding> keptBuiltIns;
    // Kept built-ins are collected first and their targets recorded only afterwards, so they are
    // compared with the filtered rows and not with each other.
    for (const ActionBinding& builtIn : builtInResults) {
        if (!shownTargets.contains(builtIn.target))
            keptBuiltIns.append(builtIn);
    }
    for (const ActionBinding& builtIn : keptBuiltIns)
        shownTargets.insert(builtIn.target);
    rows += keptBuiltIns;
    // By now shownTargets covers the filtered bindings and the kept built-ins, so an application
    // is added only when neither has its target.
    for (const ActionBinding& app : appResults) {
        if (!shownTargets.contains(app.target))
            rows.append(app);
    }
    return rows;
}

QStringList PanelState::localizedSearchTexts(const ActionBinding& binding)
{
    return PanelSearchText::localizedSearchTexts(binding);
}

} // namespace quorvel
