#pragma once

#include "core/triggers/SearchInputSourceSwitchState.h"

#include <optional>

namespace quorvel {

// The desktop's keyboard input sources (input methods and layouts), read and selected by
// identifier. Main thread only.
class KeyboardInputSources {
public:
    virtual ~KeyboardInputSources() = default;
    virtual std::optional<InputSourceSnapshot> current() = 0;
    // The ASCII-capable layout to search with; nothing when none is configured.
    virtual std::optional<InputSourceSnapshot> asciiCandidate() = 0;
    // Selects an enabled source; false when no enabled source has that identifier.
    virtual bool select(const QString& id) = 0;

protected:
    KeyboardInputSources() = default;
    KeyboardInputSources(const KeyboardInputSources&) = default;
    KeyboardInputSources& operator=(const KeyboardInputSources&) = default;
};

// No input method framework runs: there is nothing to read or switch.
class UnavailableKeyboardInputSources final : public KeyboardInputSources {
public:
    std::optional<InputSourceSnapshot> current() override { return std::nullopt; }
    std::optional<InputSourceSnapshot> asciiCandidate() override { return std::nullopt; }
    bool select(const QString&) override { return false; }
};

} // namespace quorvel
