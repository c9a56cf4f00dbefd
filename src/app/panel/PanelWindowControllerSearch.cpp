// Search mode as the window drives it: the search pane does the searching; the window switches
// modes, the input source and the status line around it.
#include "app/panel/PanelWindowController.h"

#include "app/panel/PanelWindowView.h"

#include <QLineEdit>

namespace quorvel {

void PanelWindowController::enterSearchMode(const QString& prefill)
{
    m_view->showSearchMode();
    // The pane takes the field's focus, clears the status and rebuilds the rows.
    m_view->searchPane()->enterSearchMode(prefill);
    // The cleared status no longer points at a setting, so neither does the menu button.
    writeStatusLine();
}

void PanelWindowController::leaveSearchModeAfterAction()
{
    if (!isSearchFieldEditing())
        return;
    m_view->searchPane()->leaveSearchModeAfterAction();
    m_searchInputSourceController.exitSearch();
    showGridMode();
}

bool PanelWindowController::isSearchFieldEditing() const
{
    return isVisible() && m_view->isSearchMode() && m_view->searchPane()->isEditing();
}

void PanelWindowController::synchroniseResults()
{
    m_view->searchPane()->synchronize();
}

void PanelWindowController::recomputeResults()
{
    m_view->searchPane()->recomputeResults();
}

void PanelWindowController::selectCurrentRow()
{
    m_view->searchPane()->selectCurrentRow();
}

void PanelWindowController::updateCalculatorRow()
{
    m_view->searchPane()->updateCalculatorRow();
}

void PanelWindowController::moveSelection(int delta)
{
    m_view->searchPane()->moveSelection(delta);
}

void PanelWindowController::runSearchResult(int index)
{
    (void)m_view->searchPane()->runSearchResult(index);
}

} // namespace quorvel
