/*
 * Remembers over one search which source to bring back, and answers each entry and exit with a
 * command that the caller carries out.
 */
#include "core/triggers/SearchInputSourceSwitchState.h"

#include <utility>

namespace quorvel {

SearchInputSourceSwitchCommand SearchInputSourceSwitchState::enterSearch(
    const std::optional<InputSourceSnapshot>& current,
    const std::optional<InputSourceSnapshot>& asciiCandidate, bool isEnabled)
{
    if (!isEnabled || m_isActive)
        return SearchInputSourceSwitchCommand::none();
    // Set even when nothing is swapped, so a second entry during the same search cannot record a
    // new original.
    m_isActive = true;
    if (current && !current->isASCIICapable && asciiCandidate && asciiCandidate->id != current->id) {
        m_originalInputSourceID = current->id;
        return { SearchInputSourceSwitchCommand::Kind::selectASCIIInputSource, asciiCandidate->id };
    }
    return SearchInputSourceSwitchCommand::none();
}

SearchInputSourceSwitchCommand SearchInputSourceSwitchState::exitSearch()
{
    if (!m_isActive)
        return SearchInputSourceSwitchCommand::none();
    m_isActive = false;
    if (!m_originalInputSourceID)
        return SearchInputSourceSwitchCommand::none();
    // Taking the id also empties it, so the next search cannot restore a stale source.
    const QString id = *std::exchange(m_originalInputSourceID, std::nullopt);
    return { SearchInputSourceSwitchCommand::Kind::restoreInputSource, id };
}

} // namespace quorvel
