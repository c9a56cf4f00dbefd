#pragma once

#include "core/triggers/KeyboardInputSources.h"

#include <QStringList>

#include <memory>

namespace quorvel {

// The input methods of a running fcitx5, through its controller on the session bus. Only the
// methods of the current group count as enabled; its first Latin keyboard layout is the one
// search switches to. Main thread only; each call is one short blocking D-Bus call.
class Fcitx5InputSources final : public KeyboardInputSources {
public:
    // Nothing when fcitx5 does not run on the session bus.
    static std::unique_ptr<Fcitx5InputSources> create();

    std::optional<InputSourceSnapshot> current() override;
    std::optional<InputSourceSnapshot> asciiCandidate() override;
    bool select(const QString& id) override;

    // Whether fcitx5's name for a method is a keyboard layout that types ASCII ("keyboard-us",
    // "keyboard-de-nodeadkeys"; not "pinyin" nor "keyboard-ru").
    static bool isASCIICapable(const QString& id);

private:
    Fcitx5InputSources() = default;
    QStringList enabledInputMethods();
};

} // namespace quorvel
