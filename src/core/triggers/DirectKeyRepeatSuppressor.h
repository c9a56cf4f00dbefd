#pragma once

#include <QtGlobal>

#include <optional>

namespace quorvel {

// Keeps the panel from acting on the auto-repeat of a key it has already handed to the global
// direct-key hotkey, which runs the binding itself. Holding such a key therefore runs the
// binding once.
struct DirectKeyRepeatSuppressor {
    std::optional<quint16> suppressedKeyCode;

    // The panel consumed a key-down as a global direct key.
    void suppress(quint16 keyCode) { suppressedKeyCode = keyCode; }
    // True for an auto-repeat of the held key; a fresh press of it ends the suppression.
    bool shouldSwallowKeyDown(quint16 keyCode, bool isRepeat);
    // The key-up of the held key ends the suppression; the key-up itself is passed on.
    void noteKeyUp(quint16 keyCode);
};

} // namespace quorvel
