/*
 * Carries out what the switch state decides: the current source and the ASCII candidate go in, a
 * command comes back, and select() is called only for a command that names a source.
 */
#include "core/triggers/SearchInputSourceController.h"

namespace quorvel {

SearchInputSourceController::SearchInputSourceController(
    std::shared_ptr<KeyboardInputSources> sources, std::function<bool()> isEnabled)
    : m_sources(std::move(sources))
    , m_isEnabled(std::move(isEnabled))
{
}

void SearchInputSourceController::enterSearch()
{
    // A repeated entry stops before the sources and the setting are queried.
    if (m_state.isActive())
        return;
    // An empty m_isEnabled counts as switched off.
    const SearchInputSourceSwitchCommand command = m_state.enterSearch(
        m_sources->current(), m_sources->asciiCandidate(), m_isEnabled && m_isEnabled());
    if (command.kind == SearchInputSourceSwitchCommand::Kind::selectASCIIInputSource)
        (void)m_sources->select(command.id);
}

void SearchInputSourceController::exitSearch()
{
    const SearchInputSourceSwitchCommand command = m_state.exitSearch();
    // A source that is no longer enabled is not found, and nothing is restored.
    if (command.kind == SearchInputSourceSwitchCommand::Kind::restoreInputSource)
        (void)m_sources->select(command.id);
}

} // namespace quorvel
