#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace quorvel {

// A keyboard input source as the switch sees it: its identifier and whether it types ASCII.
struct InputSourceSnapshot {
    QString id;
    bool isASCIICapable = false;

    friend bool operator==(const InputSourceSnapshot&, const InputSourceSnapshot&) = default;
};

// What the platform must do when search opens or closes.
struct SearchInputSourceSwitchCommand {
    enum class Kind { none, selectASCIIInputSource, restoreInputSource };
    Kind kind = Kind::none;
    QString id;

    static SearchInputSourceSwitchCommand none() { return {}; }
    friend bool operator==(const SearchInputSourceSwitchCommand&, const SearchInputSourceSwitchCommand&)
        = default;
};

// While the panel searches, an input method that composes characters (Pinyin, for example)
// is swapped for an ASCII-capable layout and selected again when search ends.
class SearchInputSourceSwitchState {
public:
    SearchInputSourceSwitchCommand enterSearch(const std::optional<InputSourceSnapshot>& current,
        const std::optional<InputSourceSnapshot>& asciiCandidate, bool isEnabled);
    SearchInputSourceSwitchCommand exitSearch();

    bool isActive() const { return m_isActive; }
    const std::optional<QString>& originalInputSourceID() const { return m_originalInputSourceID; }

private:
    bool m_isActive = false;
    std::optional<QString> m_originalInputSourceID;
};

} // namespace quorvel
