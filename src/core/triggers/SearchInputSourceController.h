#pragma once

#include "core/triggers/KeyboardInputSources.h"
#include "core/triggers/SearchInputSourceSwitchState.h"

#include <functional>
#include <memory>

namespace quorvel {

// The panel's input-source switch: on entering search it selects an ASCII-capable layout in
// place of a composing input method, and on leaving search it selects that method again (even
// when switching was turned off meanwhile). Main thread only.
class SearchInputSourceController {
public:
    SearchInputSourceController(
        std::shared_ptr<KeyboardInputSources> sources, std::function<bool()> isEnabled);

    void enterSearch();
    void exitSearch();
    const SearchInputSourceSwitchState& state() const { return m_state; }

private:
    std::shared_ptr<KeyboardInputSources> m_sources;
    std::function<bool()> m_isEnabled;
    SearchInputSourceSwitchState m_state;
};

} // namespace quorvel
