// Search mode as the panel drives it: entering and leaving it, and the results for the field.
#include "panel/PanelWindowController.h"

#include "l10n/L10n.h"
#include "panel/BuiltInSearchResults.h"
#include "panel/PanelResultRows.h"
#include "panel/PanelWindowView.h"

#include <QApplication>
#include <QLineEdit>

namespace quorvel {

void PanelWindowController::enterSearchMode(const QString& prefill)
{
    m_view->showSearchMode();
    QLineEdit* field = m_view->searchPane()->searchField();
    field->setText(prefill);
    field->setFocus(Qt::OtherFocusReason);
    m_searchInputSourceController.enterSearch();
    showStatusText(QString());
    field->setCursorPosition(static_cast<int>(prefill.size()));
    recomputeResults();
}

void PanelWindowController::leaveSearchModeAfterAction()
{
    if (!isSearchFieldEditing())
        return;
    m_searchInputSourceController.exitSearch();
    showGridMode();
}

void PanelWindowController::synchroniseResults()
{
    if (m_view->searchPane()->searchField()->text() != m_state.query)
        recomputeResults();
}

QList<ActionBinding> PanelWindowController::recentAppResults() const
{
    return PanelResultRows::recentBindings(m_recentAppLaunches, m_state.allBindings);
}

void PanelWindowController::recomputeResults()
{
    const QString raw = m_view->searchPane()->searchField()->text();
    const bool blank = raw.trimmed().isEmpty();
    const QList<ActionBinding> builtIns
        = blank ? QList<ActionBinding>()
                : BuiltInSearchResults::unboundSearchBindings(raw, m_state.allBindings, m_state.featureModuleState);
    const QList<ActionBinding> apps = blank ? recentAppResults() : QList<ActionBinding>();
    const std::optional<double> clipboardNumber
        = calculatorClipboardNumberProvider ? calculatorClipboardNumberProvider() : std::nullopt;
    m_state.updateQuery(raw, builtIns, apps, clipboardNumber);
    m_view->searchPane()->showRows(m_state.filteredBindings);
    selectCurrentRow();
    writeStatusLine();
    updateCalculatorRow();
}

void PanelWindowController::selectCurrentRow()
{
    m_view->searchPane()->selectRow(m_state.filteredBindings.isEmpty() ? -1 : m_state.selectedIndex);
}

void PanelWindowController::updateCalculatorRow()
{
    m_view->searchPane()->showCalculatorResult(m_state.calculatorResult, L10n::tr(L10nKey::calculatorEnterHint));
}

void PanelWindowController::moveSelection(int delta)
{
    m_state.moveSelection(delta);
    selectCurrentRow();
}

void PanelWindowController::runSearchResult(int index)
{
    if (index < 0 || index >= m_state.filteredBindings.size()) {
        QApplication::beep();
        return;
    }
    m_state.moveSelection(index - m_state.selectedIndex);
    selectCurrentRow();
    run(m_state.filteredBindings.at(index));
}

} // namespace quorvel
