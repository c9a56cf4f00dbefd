#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// One direct-key press may reach the shell twice: through the key's own grab and through the
// raw key events read while a menu held the keyboard (the menu may close in between). The
// second report, from the other source, of the same key within `echoSeconds` is the same press.
class DirectKeyEchoFilter {
public:
    enum class Source { grabbedChord, rawKeyEvents };
    static constexpr double echoSeconds = 0.5;

    // False for the other source's report of the press seen last; true, remembering it, otherwise.
    bool accept(const QString& key, Source source, double nowSeconds);

private:
    struct Seen {
        QString key;
        Source source;
        double at;
    };
    std::optional<Seen> m_last;
};

} // namespace quorvel
